/*
 * Runs the server's real operations inside the test process on JSON documents in a MemoryStore,
 * and builds client worlds wired to them. A client's call is recorded, then run at once or queued
 * until release; the answer is a planned failure, a scripted result or the real operation, tried
 * in that order. For a real operation a CallPlatform lives for that one call and turns queries and
 * writes into store lookups and changes. Several backends may share one store, each with its own
 * sessionPlayer. Rules, word lists and texts are read once per process and shared.
 */
#include "unit/account/account_fixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "contract/race_score.h"
#include "contract/reward_tables.h"
#include "dv/version.h"
#include "game/account/nickname_filter.h"
#include "game/containers/game_texts.h"
#include "game/scenes/scenes.h"
#include "server/facets/backend_platform.h"
#include "server/facets/operations.h"
#include "server/facets/queries.h"

namespace dv::testing {

namespace {
using contract::BackendError;

// Folds A to Z only. The bytes of other UTF-8 letters stay as they are, so "RUN" equals "run" but
// "Ş" does not equal "ş".
std::string asciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Built anew for each operation: session_ is who was logged in before it, loggedIn who it logged
// in itself. Writes go straight into the shared store and are not rolled back if the operation
// fails later.
class CallPlatform : public server::facets::BackendPlatform {
  public:
    CallPlatform(MemoryStore& store, std::optional<std::string> session, std::optional<std::string> proof)
        : store_(store), session_(std::move(session)), proof_(std::move(proof)) {}

    contract::BackendResult<std::optional<Json>> queryFirst(
        std::string_view text, const server::facets::QueryParams& params) override {
        using R = std::optional<Json>;
        // A missing parameter reads as JSON null, where at() alone would throw.
        auto param = [&](const char* name) { return params.count(name) ? params.at(name) : Json(); };
        if (text == server::facets::kGameVersionQuery) return R(Json(store_.version));
        if (text == server::facets::kSeasonQuery) return R(Json(store_.season));
        if (text == server::facets::kPriceQuery) {
            // Walks one level of the price document per parameter: with prices
            // {"a":{"b":{"c":5}}}, the parameters a, b, c give 5. An absent level, or prices never
            // set, gives an empty result and not an error.
            const Json* at = &store_.prices;
            for (const char* part : {"itemType", "itemName", "currency"}) {
                auto key = param(part);
                if (!at->is_object() || !key.is_string() || !at->contains(key.get<std::string>()))
                    return R(std::nullopt);
                at = &(*at)[key.get<std::string>()];
            }
            return R(*at);
        }
        for (auto& [key, doc] : store_.documents) {
            if (text == server::facets::kNicknameQuery && doc["nickname"] == param("un"))
                return R(doc["nickname"]);
            if (text == server::facets::kFindPlayerQuery && doc["id"] == param("id")) return R(doc);
            if (text == server::facets::kFindNicknameQuery && doc["nickname"] == param("nickname"))
                return R(doc);
            // Both sides must be strings before get() is called, since it throws on a null
            // nickname.
            if (text == server::facets::kFindNicknameAnyCaseQuery && param("nickname").is_string() &&
                doc["nickname"].is_string() &&
                asciiLower(doc["nickname"].get<std::string>()) == asciiLower(param("nickname").get<std::string>()))
                return R(doc);
        }
        if (text == server::facets::kSilverCreditQuery) {
            for (auto& doc : store_.otherDocuments["e_SilverCredit"])
                if (doc["player"] == param("player")) return R(doc);
            return R(std::nullopt);
        }
        // A known query without a match is a successful empty result. Any other text is an error,
        // so a query this class has no branch for can't pass for a missing row.
        if (text == server::facets::kNicknameQuery || text == server::facets::kFindPlayerQuery ||
            text == server::facets::kFindNicknameQuery || text == server::facets::kFindNicknameAnyCaseQuery)
            return R(std::nullopt);
        return contract::fail(BackendError::Kind::Storage, "query not known to the memory store");
    }

    // An empty key means a new profile, stored at revision 1. Otherwise the caller must hold the
    // stored revision: two copies read at revision 3 can't both be saved, because the first save
    // moves the document to 4 and the second gets Conflict. The profile's own entity is advanced
    // too, so the same object can be saved again.
    contract::BackendResult<dv::Done> save(contract::PlayerProfile& profile) override {
        std::string key = profile.entity.key;
        if (key.empty()) {
            key = "p" + std::to_string(store_.nextKey++);
            profile.entity = {key, 1};
        } else {
            auto it = store_.documents.find(key);
            if (it == store_.documents.end() ||
                it->second["_rev"].get<std::int64_t>() != profile.entity.revision)
                return contract::fail(BackendError::Kind::Conflict, "revision moved on");
            profile.entity.revision += 1;
        }
        Json doc = contract::toJson(profile);
        doc["_key"] = key;
        doc["_rev"] = profile.entity.revision;
        store_.documents[key] = doc;
        return dv::Done{};
    }

    contract::BackendResult<std::vector<Json>> queryAll(std::string_view text, const server::facets::QueryParams& params,
                                                        size_t limit) override {
        if (text != server::facets::kRewardClaimsQuery)
            return contract::fail(BackendError::Kind::Storage, "query not known to the memory store");
        std::vector<Json> rows;
        for (auto& doc : store_.otherDocuments["e_RewardClaim"])
            if (doc["day"] == params.at("day") && rows.size() < limit) rows.push_back(doc);
        return rows;
    }

    // Each collection's one unique field, as the real stores index it.
    contract::BackendResult<dv::Done> insertDocument(std::string_view collection, const Json& body) override {
        // The uniqueness check is what makes a second claim of a slot, or a second document for a
        // player, fail with Conflict. The body must carry that field.
        const char* unique = collection == "e_RewardClaim" ? "slot" : "player";
        auto& docs = store_.otherDocuments[std::string(collection)];
        for (auto& doc : docs)
            if (doc[unique] == body[unique]) return contract::fail(BackendError::Kind::Conflict, "unique key taken");
        Json doc = body;
        doc["_key"] = "d" + std::to_string(store_.nextKey++);
        doc["_rev"] = 1;
        docs.push_back(doc);
        return dv::Done{};
    }

    contract::BackendResult<dv::Done> replaceDocument(std::string_view collection, const contract::EntityMeta& expected,
                                                      const Json& body) override {
        // A missing key and an outdated revision both end in Conflict. Assigning the body wipes
        // the key and revision, so they are written back after it; the caller's expected revision
        // is not advanced, unlike in save.
        for (auto& doc : store_.otherDocuments[std::string(collection)])
            if (doc["_key"] == expected.key && doc["_rev"] == expected.revision) {
                doc = body;
                doc["_key"] = expected.key;
                doc["_rev"] = expected.revision + 1;
                return dv::Done{};
            }
        return contract::fail(BackendError::Kind::Conflict, "revision moved on");
    }

    // The store keeps ownership of both objects; the pointers are null in a store where they were
    // not set.
    const server::facets::EconomyRules* economy() override { return store_.economy.get(); }
    const contract::ProfanityFilter* nicknameWords() override { return store_.nicknameWords.get(); }

    void logIn(const contract::PlayerProfile& profile) override { loggedIn = profile.entity.key; }

    contract::BackendResult<contract::PlayerProfile> loggedInPlayer() override {
        // A login made during this operation wins over the earlier session. The count test keeps
        // the lookup below from adding an empty document for an unknown key.
        auto key = loggedIn ? loggedIn : session_;
        if (!key || !store_.documents.count(*key))
            return contract::fail(BackendError::Kind::NotLoggedIn, "no player");
        return *server::facets::profileFromStored(store_.documents[*key]);
    }

    // Matches the text FakeSignIn::freshProof hands out: "proof:dv-device-1" proves only the id
    // "dv-device-1". A call without a proof fails.
    bool verifyProof(std::string_view id) override { return proof_ && *proof_ == "proof:" + std::string(id); }
    contract::DateTime now() override { return contract::DateTime::fromUnix(store_.now); }

    std::optional<std::string> loggedIn;

  private:
    MemoryStore& store_;
    std::optional<std::string> session_;
    std::optional<std::string> proof_;
};
}  // namespace

// Returns copies in string order of the keys, so "p10" comes before "p2"; changing them leaves the
// store alone.
std::vector<contract::PlayerProfile> MemoryStore::profiles() const {
    std::vector<contract::PlayerProfile> out;
    for (auto& [key, doc] : documents) out.push_back(*server::facets::profileFromStored(doc));
    return out;
}

std::optional<contract::PlayerProfile> MemoryStore::byId(const std::string& id) const {
    for (auto& p : profiles())
        if (p.id == id) return p;
    return std::nullopt;
}

// With one planned failure and one scripted answer for the same name, the first call fails, the
// second gets the script and the third runs for real. A failure does not use up a script.
game::CallResult MemoryBackend::run(const std::string& set, const std::string& operation, const Json& args,
                                    const std::optional<std::string>& proof) {
    std::string name = set + "/" + operation;
    if (auto it = failures_.find(name); it != failures_.end() && it->second > 0) {
        --it->second;
        return {false, Json(), 0, "no-answer", "the test cut the line"};
    }
    if (auto it = scripted_.find(name); it != scripted_.end() && !it->second.empty()) {
        Json result = it->second.front();
        it->second.pop_front();
        return {true, result, 200, "", ""};
    }
    // The clock moves before the operation runs, so the operation sees the new time. Failed and
    // scripted calls have returned above and take no time.
    store_->now += 60;
    CallPlatform platform(*store_, sessionPlayer, proof);
    auto result = server::facets::callOperation(platform, set, operation, args);
    if (!result) return {false, Json(), 403, contract::kindName(result.error().kind), result.error().message};
    // Reached only on success, so a login inside an operation that then fails is dropped.
    if (platform.loggedIn) sessionPlayer = platform.loggedIn;
    return {true, *result, 200, "", ""};
}

engine::Async<game::CallResult> MemoryBackend::call(std::string set, std::string operation, Json args,
                                                    std::optional<std::string> proof) {
    std::string name = set + "/" + operation;
    // Counted and recorded when asked, so held and failing calls show up in calls() and argsOf()
    // too.
    ++calls_[name];
    args_[name].push_back(args);
    engine::Async<game::CallResult> answer;
    // Captures copies because held work runs after this function has returned. It then sees the
    // store as it is at release, including changes made while it waited.
    auto work = [this, set, operation, args, proof] { return run(set, operation, args, proof); };
    if (held_)
        pending_.push_back({answer, work});
    else
        answer.resolve(work());
    return answer;
}

void MemoryBackend::release() {
    // The queue is emptied first because resolving an answer may lead to another call. While held,
    // that call joins the new queue and waits for the next release, and the loop is not disturbed
    // by the growth.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) p.answer.resolve(p.run());
}

int MemoryBackend::calls(const std::string& name) const {
    auto it = calls_.find(name);
    return it == calls_.end() ? 0 : it->second;
}

std::vector<Json> MemoryBackend::argsOf(const std::string& name) const {
    auto it = args_.find(name);
    return it == args_.end() ? std::vector<Json>{} : it->second;
}

namespace {
// A file that can't be opened gives an empty string, not an error.
std::string sourceFile(const char* relative) {
    std::ifstream in(std::filesystem::path(DV_SOURCE_DIR) / relative, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The rules the server builds from the same data files.
std::shared_ptr<const server::facets::EconomyRules> shippedEconomy() {
    // The static runs the load once, so a failed expectation here is reported only in the test
    // that first needs the rules.
    static const auto rules = [] {
        server::facets::EconomyRules r;
        std::string error;
        EXPECT_TRUE(contract::loadRewardTables(std::filesystem::path(DV_SOURCE_DIR) / "data", r.rewards, error)) << error;
        auto score = contract::highestRaceScore(sourceFile("data/course/race.json"), sourceFile("data/course/blocks.json"));
        EXPECT_TRUE(score.ok());
        // Half the highest score, so 4000 gives 2000; 0 when the score could not be worked out.
        r.highestRacePay = score ? *score / 2 : 0;
        return std::make_shared<const server::facets::EconomyRules>(r);
    }();
    return rules;
}
}  // namespace

// Each store starts without profiles or prices, so a test that needs prices must set them.
std::shared_ptr<MemoryStore> newStore() {
    auto store = std::make_shared<MemoryStore>();
    store->version = dv::kVersion;
    store->economy = shippedEconomy();
    static const auto words = [] {
        auto filter = std::make_shared<contract::ProfanityFilter>();
        EXPECT_TRUE(filter->loadDirectory(std::filesystem::path(DV_SOURCE_DIR) / "data" / "profanity").complete());
        return std::shared_ptr<const contract::ProfanityFilter>(filter);
    }();
    store->nicknameWords = words;
    return store;
}

const game::TextTables& shippedTexts() {
    static const game::TextTables tables = [] {
        std::string error;
        auto t = game::TextTables::load(std::filesystem::path(DV_SOURCE_DIR) / "data" / "texts", error);
        EXPECT_TRUE(t.has_value()) << error;
        // After a failed load the tables are empty, so the returned reference stays valid while
        // the expectation fails the test.
        return t.value_or(game::TextTables{});
    }();
    return tables;
}

namespace {
// The word lists the game ships.
std::filesystem::path wordLists() { return std::filesystem::path(DV_SOURCE_DIR) / "data" / "profanity"; }
}  // namespace

// Loads no scene; the test does that. The world's services and the public members point to the
// same sign-in and backend, which lets a test steer them while scenes run.
ClientWorld::ClientWorld(std::shared_ptr<MemoryStore> store, std::string deviceLanguage,
                         std::string profileDir) {
    engine::WorldConfig config;
    config.seed = 5;
    config.deviceLanguage = std::move(deviceLanguage);
    config.profileDir = profileDir;
    world = std::make_unique<engine::World>(config);
    world->app().version = dv::kVersion;
    world->system<game::GameTexts>().use(shippedTexts());
    std::string error;
    EXPECT_TRUE(world->system<game::NicknameFilter>().load(wordLists(), error)) << error;
    signIn = std::make_shared<FakeSignIn>();
    backend = std::make_shared<MemoryBackend>(std::move(store));
    auto& services = world->system<game::AccountServices>();
    services.signIn = signIn;
    services.backend = backend;
    game::registerScenes(*world);
}

void ClientWorld::run(double seconds) {
    // Adding 0.5 rounds to the nearest frame: 0.7 s gives 42 frames even if the product lands just
    // below 42.
    int frames = static_cast<int>(seconds * 60.0 + 0.5);
    for (int i = 0; i < frames; ++i) world->tick(1.0 / 60.0);
}

bool ClientWorld::runUntil(const std::function<bool()>& done, double limit) {
    // The condition is tested before each tick, so one that already holds costs no frame. A limit
    // of 10 allows 600 ticks, and the last return sees the effect of the final one.
    for (int i = 0; i < static_cast<int>(limit * 60.0); ++i) {
        if (done()) return true;
        world->tick(1.0 / 60.0);
    }
    return done();
}

}  // namespace dv::testing
