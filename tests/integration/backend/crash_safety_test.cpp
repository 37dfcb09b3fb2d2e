// Crash safety on both engines: 64 players save, buy and collect rewards over HTTP while the
// server is killed with SIGKILL at random moments and started again, ten times. Afterwards every
// operation that was answered Ok is in the stored profiles, and the database passes its own
// integrity check.
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>

#include <atomic>
#include <mutex>
#include <random>
#include <set>
#include <thread>

#include "dv/version.h"
#include "integration/backend/engine_store.h"
#include "integration/backend/http_client.h"
#include "integration/backend/server_process.h"

namespace dv::testing {
namespace {

constexpr int kPlayers = 64;
constexpr int kKills = 10;
constexpr int kItems = 12;      // skins "crash_0" .. priced kItemPrice silver each
constexpr int kItemPrice = 10;  // the silver ads pay 700 a date: enough for every item
// The four ads of data/daily.json, each paid once a date.
const std::pair<const char*, int> kAds[] = {{"silverCoin", 100}, {"silverCoin", 200}, {"premiumCoin", 2}, {"silverCoin", 400}};

// What one player was told Ok, and what it needs to call again after a restart.
struct Player {
    Account account;
    std::string session;
    std::set<int> boughtOk;  // item numbers
    std::set<int> adsOk;     // ad numbers
    // Every reward asked for, answered or not. A claim whose answer was lost may have been paid,
    // and asked again it can be paid once more under another table holding the same pair.
    int silverAsked = 0, premiumAsked = 0, premiumOk = 0;
    int lastSavedExperience = 0;
    int handedSilver = 0;  // the balance the last answer carried
    int nextAd = 0, nextItem = 0, experience = 0;
};

class CrashSafetyTest : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override {
        store_ = std::make_unique<EngineStore>(GetParam(), dir_.path() / "data");
        if (store_->unavailable()) GTEST_SKIP() << EngineStore::kSkipReason;
        start();
    }
    void TearDown() override {
        server_.reset();
        store_.reset();
    }

    std::vector<std::string> storeArgs() const { return store_->args(); }
    void start() {
        // No race fits in a day: a save can never add silver, so every balance is exact.
        auto args = storeArgs();
        args.insert(args.end(), {"--shortest-race-seconds", "86400"});
        server_ = ServerProcess::start(args, dir_.path());
        ASSERT_TRUE(server_);
        port_ = server_->port();
    }

    // Logs the player in on a new session; false while the server is down.
    static bool logIn(BackendHttp& http, Player& p) {
        Reply session = http.post("/v1/sessions", Json::object());
        Reply proof = http.post("/signin/v1/proofs", Json{{"id", p.account.id}, {"credential", p.account.credential}});
        if (session.status != 201 || proof.status != 200) return false;
        p.session = session.body.value("session", "");
        Reply r = http.call(p.session, "LoginFacet", "Register",
                            Json{{"id", p.account.id}, {"nickname", p.account.name}, {"gameVer", dv::kVersion}},
                            proof.body.value("proof", ""));
        if (r.status != 200) return false;
        p.handedSilver = r.body["result"]["playerInfo"]["inGameMoney"];
        return true;
    }

    // One operation of the player's cycle: an ad, a buy or a save. Records what was answered Ok.
    static void step(BackendHttp& http, Player& p, int turn) {
        Reply r;
        if (turn % 3 == 0 && p.nextAd < 4) {
            const auto& [type, count] = kAds[p.nextAd];
            (std::string(type) == "silverCoin" ? p.silverAsked : p.premiumAsked) += count;
            r = http.call(p.session, "RewardAddFacet", "AddReward", Json{{"rewardType", type}, {"rewardCount", count}});
            if (r.status == 200) p.adsOk.insert(p.nextAd);
            if (r.status == 200 && std::string(type) == "premiumCoin") p.premiumOk += count;
            if (r.status == 200 || r.status == 409) ++p.nextAd;  // 409: an unanswered claim went through
        } else if (turn % 3 == 1 && p.nextItem < kItems && p.handedSilver >= kItemPrice) {
            r = http.call(p.session, "BuyFacet", "BuyPremium",
                          Json{{"buyType", "normal"}, {"itemType", "skin"}, {"itemName", "crash_" + std::to_string(p.nextItem)}});
            if (r.status == 200 && r.body["result"]["response"] == 0) p.boughtOk.insert(p.nextItem);
            if (r.status == 200 || r.status == 409) ++p.nextItem;  // 409: owned by an unanswered buy
        } else {
            const int experience = ++p.experience;
            r = http.call(p.session, "SavePlayerFacet", "SavePlayer",
                          Json{{"playerSaveData",
                                {{"rank", 2}, {"experience", experience}, {"seasonRank", 1}, {"inGameMn", p.handedSilver},
                                 {"playerInfo", {{"totalWins", 0}, {"totalFainted", 0}, {"totalSpecial", 0}}}}}});
            if (r.status == 200) p.lastSavedExperience = experience;
        }
        if (r.status == 200) {
            const Json& result = r.body["result"];
            const Json* profile = result.contains("playerProfile") ? &result["playerProfile"] : &result["player"];
            if (profile->is_object()) p.handedSilver = (*profile)["inGameMoney"];
        } else if (r.status == 409) {
            // A refused save: the balance moved under an unanswered call; read it again.
            Reply who = http.call(p.session, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object());
            if (who.status == 200) p.handedSilver = who.body["result"]["inGameMoney"];
        } else {
            p.session.clear();  // no answer, or the session died with the process
        }
    }

    void checkIntegrity() {
        if (!store_->postgres()) {
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open_v2((dir_.path() / "data" / "dashvale.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
                      SQLITE_OK);
            std::string result;
            sqlite3_exec(db, "PRAGMA integrity_check", [](void* out, int, char** values, char**) {
                *static_cast<std::string*>(out) += values[0] ? values[0] : "";
                return 0;
            }, &result, nullptr);
            sqlite3_close(db);
            EXPECT_EQ(result, "ok");
            return;
        }
        PGconn* c = PQconnectdb(postgresUrl());
        ASSERT_EQ(PQstatus(c), CONNECTION_OK) << PQerrorMessage(c);
        PQsetNoticeProcessor(c, [](void*, const char*) {}, nullptr);  // "already exists" is no news
        PGresult* ext = PQexec(c, "CREATE EXTENSION IF NOT EXISTS amcheck");
        const bool haveAmcheck = PQresultStatus(ext) == PGRES_COMMAND_OK;
        PQclear(ext);
        if (haveAmcheck) {
            // Every B-tree index of the schema, unique ones with their uniqueness checked too.
            const char* params[] = {store_->schema().c_str()};
            PGresult* r = PQexecParams(c,
                                       "SELECT count(bt_index_check(i.indexrelid, true)) FROM pg_index i "
                                       "JOIN pg_class c ON c.oid = i.indexrelid JOIN pg_namespace n ON n.oid = c.relnamespace "
                                       "JOIN pg_am a ON a.oid = c.relam WHERE n.nspname = $1 AND a.amname = 'btree'",
                                       1, nullptr, params, nullptr, nullptr, 0);
            EXPECT_EQ(PQresultStatus(r), PGRES_TUPLES_OK) << PQerrorMessage(c);
            PQclear(r);
        }
        PQfinish(c);
    }

    TemporaryDirectory dir_;
    std::unique_ptr<EngineStore> store_;
    std::unique_ptr<ServerProcess> server_;
    std::atomic<int> port_{0};
};
INSTANTIATE_TEST_SUITE_P(Engines, CrashSafetyTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

TEST_P(CrashSafetyTest, EveryOperationAnsweredOkSurvivesTenKills) {
    ProgramResult priced;
    for (int i = 0; i < kItems; ++i) {
        auto args = storeArgs();
        args.insert(args.end(), {"admin", "set-price", "skin", "crash_" + std::to_string(i), "normal", std::to_string(kItemPrice)});
        priced = runProgram(args, dir_.path());
        ASSERT_EQ(priced.exitCode, 0) << priced.err;
    }
    std::vector<Player> players(kPlayers);
    {
        BackendHttp http(port_);
        for (int i = 0; i < kPlayers; ++i) {
            players[i].account = http.createAccount("CrashRunner" + std::to_string(i));
            ASSERT_TRUE(logIn(http, players[i])) << i;
        }
    }

    std::atomic<bool> running{true};
    std::atomic<int> okAnswers{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kPlayers; ++i)
        threads.emplace_back([&, i] {
            Player& p = players[i];
            int usedPort = 0;
            std::unique_ptr<BackendHttp> http;
            for (int turn = 0; running; ++turn) {
                if (usedPort != port_.load()) {
                    usedPort = port_.load();
                    http = std::make_unique<BackendHttp>(usedPort);
                    p.session.clear();
                }
                if (p.session.empty() && !logIn(*http, p)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                const auto before = p.adsOk.size() + p.boughtOk.size() + static_cast<size_t>(p.lastSavedExperience);
                step(*http, p, turn);
                if (p.adsOk.size() + p.boughtOk.size() + static_cast<size_t>(p.lastSavedExperience) > before) ++okAnswers;
            }
        });

    std::mt19937 rng(GetParam() == Engine::Sqlite ? 11 : 12);
    for (int kill = 0; kill < kKills; ++kill) {
        // Each kill falls into traffic: after the players are back at work (however loaded the
        // machine is), at a random moment.
        const int target = okAnswers.load() + kPlayers / 2;
        for (int waited = 0; okAnswers.load() < target && waited < 10000; waited += 10)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_GE(okAnswers.load(), target) << "no traffic before kill " << kill;
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(0, 1000)(rng)));
        server_->kill();
        start();
        ASSERT_TRUE(server_) << "the server did not come back after kill " << kill;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    running = false;
    for (auto& t : threads) t.join();

    BackendHttp http(port_);
    for (auto& p : players) {
        ASSERT_TRUE(logIn(http, p)) << p.account.name;
        Reply who = http.call(p.session, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object());
        ASSERT_EQ(who.status, 200);
        const Json& stored = who.body["result"];
        for (int item : p.boughtOk)
            EXPECT_EQ(stored["obtainedSkins"].value("crash_" + std::to_string(item), 0), 1) << p.account.name << " item " << item;
        EXPECT_GE(stored["playerExperience"].get<int>(), p.lastSavedExperience) << p.account.name;
        // The silver of the rewards paid, less the items owned: at least the rewards answered Ok, at
        // most every one asked for.
        int owned = 0, okSilver = 0;
        for (int i = 0; i < kItems; ++i) owned += stored["obtainedSkins"].value("crash_" + std::to_string(i), 0);
        for (int ad : p.adsOk)
            if (std::string(kAds[ad].first) == "silverCoin") okSilver += kAds[ad].second;
        const int silverPaid = stored["inGameMoney"].get<int>() + owned * kItemPrice;
        EXPECT_GE(silverPaid, okSilver) << p.account.name;
        EXPECT_LE(silverPaid, p.silverAsked) << p.account.name;
        EXPECT_GE(stored["premiumMoney"].get<int>(), p.premiumOk) << p.account.name;
        EXPECT_LE(stored["premiumMoney"].get<int>(), p.premiumAsked) << p.account.name;
    }
    ASSERT_EQ(server_->stop(), 0) << server_->stderrText();
    checkIntegrity();
}

}  // namespace
}  // namespace dv::testing
