#pragma once
// Runs the operations as the server does — OperationRunner over a real store, one transaction
// per call — for test clients that each have a session's logged-in player and a proven id.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "dv/version.h"
#include "server/backend/host_platform.h"
#include "server/backend/operation_runner.h"
#include "server/server_rules.h"
#include "server/facets/register_utils.h"
#include "server/operator_data.h"
#include "unit/facets/store_fixture.h"

namespace dv::testing {

using contract::Json;

struct TestClient {
    std::optional<std::string> playerKey;  // what the session's login names
    std::string provenId;                  // the id this client's sign-in proof proves
};

class BackendTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        db_ = TestStore::make(GetParam());
        DV_SKIP_UNLESS_ENGINE(db_);
        auto built = server::builtInRules(kShortestRaceSeconds);
        ASSERT_TRUE(built.ok()) << built.error();
        rules = (*built)->economy;
        runner_ = std::make_unique<server::backend::OperationRunner>(db_->store(), [this] { return now.load(); }, *built);
    }

    server::store::Store& store() { return db_->store(); }

    contract::BackendResult<Json> call(TestClient& c, const std::string& set, const std::string& op,
                                       Json args = Json::object()) {
        server::backend::CallRequest r;
        r.set = set;
        r.operation = op;
        r.args = std::move(args);
        r.playerKey = c.playerKey;
        std::string proven = c.provenId;
        r.proofCheck = [proven](std::string_view id) { return !proven.empty() && id == proven; };
        auto out = runner_->call(r);
        if (out.loggedInKey) c.playerKey = out.loggedInKey;
        return std::move(out.result);
    }

    Json registerArgs(const std::string& id, const std::string& nickname, const std::string& version = dv::kVersion) {
        return Json{{"id", id}, {"nickname", nickname}, {"gameVer", version}};
    }

    // A client that registered (new player) or logged in.
    TestClient signedIn(const std::string& id, const std::string& nickname) {
        TestClient c{std::nullopt, id};
        auto r = call(c, "LoginFacet", "Register", registerArgs(id, nickname));
        EXPECT_TRUE(r.ok()) << (r ? "" : r.error().message);
        return c;
    }

    // The stored profile of an id, read outside any call.
    std::optional<contract::PlayerProfile> stored(const std::string& id) {
        auto tx = store().begin(server::store::TxMode::Read);
        EXPECT_TRUE(tx.ok());
        server::backend::HostPlatform platform(**tx, std::nullopt, nullptr, now.load());
        auto found = server::facets::RegisterUtils::FindPlayer(platform, id);
        EXPECT_TRUE(found.ok());
        return found ? *found : std::nullopt;
    }

    void setSeason(int season) { ASSERT_TRUE(server::setSeason(store(), season).ok()); }
    void setPrice(const std::string& type, const std::string& name, const std::string& currency, int price) {
        ASSERT_TRUE(server::setPrice(store(), type, name, currency, price).ok());
    }
    // Coins put straight into the stored profile, as an operator's grant.
    void give(TestClient& c, const std::string& rewardType, int count) {
        auto r = server::grantCoins(store(), c.provenId, rewardType, count);
        ASSERT_TRUE(r.ok()) << r.error().message;
    }

    static constexpr std::int64_t kShortestRaceSeconds = 60;
    server::facets::EconomyRules rules;  // what the runner pays by

    std::atomic<std::int64_t> now{1'700'000'000};

private:
    std::unique_ptr<TestStore> db_;
    std::unique_ptr<server::backend::OperationRunner> runner_;
};

#define DV_INSTANTIATE_ENGINES(Suite) \
    INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName)

}  // namespace dv::testing
