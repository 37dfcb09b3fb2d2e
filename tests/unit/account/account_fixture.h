#pragma once
// In-process stand-ins for the account scenes' platform: a device sign-in that tests steer, and
// a backend that runs the real operation sets (server/facets) over profiles kept in memory, one
// session per client world. Answers arrive at once unless a test holds them.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contract/records.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "contract/profanity/profanity_filter.h"
#include "game/containers/text_tables.h"
#include "server/facets/economy_rules.h"

namespace dv::testing {

using contract::Json;

class FakeSignIn : public game::GameServicesSignIn {
  public:
    std::string id = "dv-device-1";
    std::string name = "Runner10001";
    bool activated = false;
    bool authenticated = false;
    bool failed = false;
    bool startFails = false;     // authenticate() cannot even start
    bool completeAtOnce = true;  // authenticate() signs in at once; else the test calls finish()
    int authenticateCalls = 0;

    bool isActivated() const override { return activated; }
    void activate() override { activated = true; }
    bool isAuthenticated() const override { return authenticated; }
    bool hasFailed() const override { return failed; }
    bool authenticate() override {
        ++authenticateCalls;
        if (startFails) return false;
        failed = false;
        if (completeAtOnce) authenticated = true;
        return true;
    }
    void finish(bool ok) {
        authenticated = ok;
        failed = !ok;
    }
    std::string localUserId() const override { return authenticated ? id : ""; }
    std::string localUserName() const override { return authenticated ? name : ""; }
    engine::Async<game::ProofResult> freshProof() override {
        if (!authenticated) return engine::Async<game::ProofResult>::resolved({false, "", "not signed in"});
        return engine::Async<game::ProofResult>::resolved({true, "proof:" + id, ""});
    }
};

// The stored side: profiles by document key, the operator collections, the reward claims and
// silver credits, and the server's clock, which moves a minute with every call (so a race's coins
// fit the silver bound) and which a test may set to a date.
struct MemoryStore {
    std::string version;
    int season = 1;
    std::map<std::string, Json> documents;  // key → profile JSON with "_key" and "_rev"
    Json prices;                            // the e_CustomizePrice document (type → name → currency)
    std::map<std::string, std::vector<Json>> otherDocuments;  // e_RewardClaim, e_SilverCredit
    int nextKey = 1;
    std::int64_t now = 1767225600;  // 2026-01-01 00:00:00 UTC
    std::shared_ptr<const server::facets::EconomyRules> economy;  // the shipped tables and course
    std::shared_ptr<const contract::ProfanityFilter> nicknameWords;  // the shipped word lists

    std::vector<contract::PlayerProfile> profiles() const;
    std::optional<contract::PlayerProfile> byId(const std::string& id) const;
};

// One client's backend: its own session (the player its Register logged in).
class MemoryBackend : public game::BackendCalls {
  public:
    explicit MemoryBackend(std::shared_ptr<MemoryStore> store) : store_(std::move(store)) {}

    engine::Async<game::CallResult> call(std::string set, std::string operation, Json args,
                                         std::optional<std::string> proof) override;

    // "Set/Operation" → how many calls were made.
    int calls(const std::string& setAndOperation) const;
    // The next `count` calls of "Set/Operation" fail as if the server could not be reached.
    void failNext(const std::string& setAndOperation, int count = 1) { failures_[setAndOperation] += count; }
    // The next call of "Set/Operation" answers `result` instead of running the operation.
    void answerNext(const std::string& setAndOperation, Json result) {
        scripted_[setAndOperation].push_back(std::move(result));
    }
    // While held, answers wait until release() (in the order asked).
    void hold(bool on) { held_ = on; }
    void release();
    size_t waiting() const { return pending_.size(); }
    std::vector<Json> argsOf(const std::string& setAndOperation) const;

    std::optional<std::string> sessionPlayer;

  private:
    game::CallResult run(const std::string& set, const std::string& operation, const Json& args,
                         const std::optional<std::string>& proof);
    std::shared_ptr<MemoryStore> store_;
    std::map<std::string, int> calls_;
    std::map<std::string, int> failures_;
    std::map<std::string, std::deque<Json>> scripted_;
    std::map<std::string, std::vector<Json>> args_;
    bool held_ = false;
    struct Pending {
        engine::Async<game::CallResult> answer;
        std::function<game::CallResult()> run;
    };
    std::deque<Pending> pending_;
};

// A client world with the real scenes, the shipped text tables and word lists, and the stand-ins.
struct ClientWorld {
    explicit ClientWorld(std::shared_ptr<MemoryStore> store, std::string deviceLanguage = "English",
                         std::string profileDir = {});
    std::unique_ptr<engine::World> world;
    std::shared_ptr<FakeSignIn> signIn;
    std::shared_ptr<MemoryBackend> backend;

    // Ticks `seconds` in frames of 1/60 s.
    void run(double seconds);
    // Ticks until `done` (at most `limit` seconds); true when it happened.
    bool runUntil(const std::function<bool()>& done, double limit = 60);
    engine::World& w() { return *world; }
};

// A store with the application's version and season 1.
std::shared_ptr<MemoryStore> newStore();
// The shipped text tables (loaded once per process).
const game::TextTables& shippedTexts();

}  // namespace dv::testing
