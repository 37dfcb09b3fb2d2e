// The backend contract over HTTP against the real dashvale-server, on both store engines.
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <regex>
#include <thread>

#include "dv/version.h"
#include "integration/backend/engine_store.h"
#include "integration/backend/http_client.h"
#include "integration/backend/server_process.h"
#include "protocol/signed_token.h"
#include "server/clock.h"
#include "server/keys.h"
#include "unit/facets/store_fixture.h"

namespace dv::testing {
namespace {

// Each test gets its own temporary directory, store, server process and HTTP client, built in that
// order because each needs the one before: the store supplies the command-line arguments and the
// running server the port. Admin commands run as separate processes on the same store, so an
// operator's change reaches the running server through stored data, not through the HTTP client.
class BackendServerTest : public ::testing::TestWithParam<Engine> {
protected:
    // A skip returns from here with server_ and http_ still null. GoogleTest calls TearDown even
    // then, which is harmless because resetting an empty unique_ptr does nothing.
    void SetUp() override {
        store_ = std::make_unique<EngineStore>(GetParam(), dataDir());
        if (store_->unavailable()) GTEST_SKIP() << EngineStore::kSkipReason;
        server_ = ServerProcess::start(serverArgs(), dir_.path());
        ASSERT_TRUE(server_);
        http_ = std::make_unique<BackendHttp>(server_->port());
    }
    // Reverse order of SetUp: the client goes before the server it talks to, and the server
    // process before the store it has open. dir_ is declared first among the members, so the
    // directory outlives all three.
    void TearDown() override {
        http_.reset();
        server_.reset();
        store_.reset();
    }

    std::filesystem::path dataDir() const { return dir_.path() / "data"; }
    std::vector<std::string> storeArgs() const { return store_->args(); }
    // A race may be paid after a second, so a test need not wait a minute for a save's coins.
    std::vector<std::string> serverArgs() const {
        std::vector<std::string> a = storeArgs();
        a.insert(a.end(), {"--shortest-race-seconds", "1"});
        return a;
    }
    // The store's arguments come first, then the word admin, then the command itself. The server's
    // race setting is left out, since it is added in serverArgs alone.
    ProgramResult admin(std::vector<std::string> args) {
        std::vector<std::string> full = storeArgs();
        full.push_back("admin");
        full.insert(full.end(), args.begin(), args.end());
        return runProgram(full, dir_.path());
    }
    // Coins put straight into the stored profile, as an operator grants them.
    ProgramResult grant(const Account& a, const std::string& rewardType, int count) {
        return admin({"grant-coins", a.id, rewardType, std::to_string(count)});
    }
    // Brings up a new process on the same store and directory, so whatever a test still finds
    // afterwards was persisted. The client is rebuilt because the port is read from the new
    // process. A failed ASSERT here leaves this helper, not the calling test.
    void restart() {
        http_.reset();
        ASSERT_EQ(server_->stop(), 0) << server_->stderrText();
        server_ = ServerProcess::start(serverArgs(), dir_.path());
        ASSERT_TRUE(server_);
        http_ = std::make_unique<BackendHttp>(server_->port());
    }
    BackendHttp& http() { return *http_; }

    TemporaryDirectory dir_;
    std::unique_ptr<EngineStore> store_;
    std::unique_ptr<ServerProcess> server_;
    std::unique_ptr<BackendHttp> http_;
};
INSTANTIATE_TEST_SUITE_P(Engines, BackendServerTest, ::testing::Values(Engine::Sqlite, Engine::Postgres), engineName);

TEST_P(BackendServerTest, APlayerRegistersEarnsBuysSavesAndGetsATicket) {
    Account a = http().createAccount("Ada Runner");
    std::string s = http().newSession();
    std::string proof = http().proofFor(a);
    // A first registration answers loginResponse 0 with the year-one date standing for "never
    // logged in before". The second login further down must get 3 and a different date.
    Reply reg = http().call(s, "LoginFacet", "Register", Json{{"id", a.id}, {"nickname", a.name}, {"gameVer", dv::kVersion}}, proof);
    ASSERT_EQ(reg.status, 200) << reg.text;
    EXPECT_EQ(reg.body["result"]["loginResponse"], 0);
    EXPECT_EQ(reg.body["result"]["playerInfo"]["lastLoginAt"], "0001-01-01T00:00:00Z");

    // The lookup answers with the nickname itself when it is held and null when it is not.
    // Matching is case-sensitive, so "ada runner" counts as free.
    Reply taken = http().call(s, "LoginFacet", "isUsernameGotTaken", Json{{"username", "Ada Runner"}});
    EXPECT_EQ(taken.body["result"], "Ada Runner");
    EXPECT_TRUE(http().call(s, "LoginFacet", "isUsernameGotTaken", Json{{"username", "ada runner"}}).body["result"].is_null());

    Reply reward = http().call(s, "RewardAddFacet", "AddReward", Json{{"rewardType", "silverCoin"}, {"rewardCount", 5000}});
    EXPECT_EQ(reward.status, 409) << "5000 silver stands in no reward table";
    EXPECT_EQ(reward.body["error"]["code"], "refused");
    // The grant also proves that the refused reward added nothing: 5000 granted less the
    // character's price of 5000 must leave exactly 0.
    ASSERT_EQ(grant(a, "silverCoin", 5000).exitCode, 0);
    Reply buy = http().call(s, "BuyFacet", "BuyPremium", Json{{"buyType", "normal"}, {"itemType", "character"}, {"itemName", "taiga"}});
    ASSERT_EQ(buy.status, 200) << buy.text;
    EXPECT_EQ(buy.body["result"]["response"], 0);
    EXPECT_EQ(buy.body["result"]["player"]["inGameMoney"], 0);
    EXPECT_EQ(buy.body["result"]["player"]["obtainedSkins"]["taiga_0"], 1);
    // A purchase the balance cannot cover is an ordinary answer, response 1 with a null player,
    // unlike the 409 given below for an item already owned.
    Reply poor = http().call(s, "BuyFacet", "BuyPremium", Json{{"buyType", "normal"}, {"itemType", "skin"}, {"itemName", "taiga_1"}});
    EXPECT_EQ(poor.body["result"], (Json{{"response", 1}, {"player", nullptr}}));
    // 6000 would cover the price of 5000 again, so the refusal that follows can only come from
    // ownership. The balance must still read 6000 afterwards.
    ASSERT_EQ(grant(a, "silverCoin", 6000).exitCode, 0);
    Reply again = http().call(s, "BuyFacet", "BuyPremium", Json{{"buyType", "normal"}, {"itemType", "character"}, {"itemName", "taiga"}});
    EXPECT_EQ(again.status, 409) << "an owned item cannot be bought again";
    EXPECT_EQ(again.body["error"]["code"], "refused");
    EXPECT_EQ(http().call(s, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object()).body["result"]["inGameMoney"], 6000)
        << "no coins taken";

    // The fixture sets the shortest paid race to 1 second, and the extra 100 ms keeps the save
    // clear of that limit.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));  // one race's time
    // inGameMn carries the new total, not the gain: 6000 held plus 320 earned gives 6320, which
    // the next session must read back. seasonRank is filed under the store's current season,
    // season_1 in a new store.
    Json save{{"playerSaveData", {{"rank", 3}, {"experience", 40}, {"seasonRank", 5}, {"inGameMn", 6320},
                                  {"playerInfo", {{"totalWins", 2}, {"totalFainted", 1}, {"totalSpecial", 4}}}}}};
    Reply saved = http().call(s, "SavePlayerFacet", "SavePlayer", save);
    ASSERT_EQ(saved.status, 200) << saved.text;
    EXPECT_EQ(saved.body["result"]["playerProfile"]["seasonalRankings"]["season_1"], 5);

    // The same device on a new session: EmailTaken with everything kept.
    std::string s2 = http().newSession();
    Reply login = http().call(s2, "LoginFacet", "Register", Json{{"id", a.id}, {"nickname", a.name}, {"gameVer", dv::kVersion}}, http().proofFor(a));
    ASSERT_EQ(login.status, 200);
    EXPECT_EQ(login.body["result"]["loginResponse"], 3);
    EXPECT_EQ(login.body["result"]["playerInfo"]["inGameMoney"], 6320);
    EXPECT_NE(login.body["result"]["playerInfo"]["lastLoginAt"], "0001-01-01T00:00:00Z");

    Reply ticket = http().post("/v1/tickets", Json::object(), s2);
    ASSERT_EQ(ticket.status, 200) << ticket.text;
    // The ticket is checked as another service would check it, with the public key from the data
    // directory and the present time, rather than by asking the server that issued it.
    auto key = server::loadTicketPublicKey(dataDir() / "keys");
    ASSERT_TRUE(key.ok());
    auto checked = protocol::verifyTicket(ticket.body["ticket"].get<std::string>(), *key, server::systemUnixNow());
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->nickname, "Ada Runner");
    EXPECT_EQ(checked->userId, "Ada Runner") << "the relay and chat know players by nickname";
}

// The price table a new store is seeded with is the store catalogue's display prices, item by
// item and in both currencies, as the buy operation reads them (0 where the store shows no price).
TEST_P(BackendServerTest, TheSeededPricesAreTheCataloguesDisplayPrices) {
    std::ifstream file(std::filesystem::path(DV_DATA_DIR) / "catalogue.json");
    // With exceptions turned off, a missing or malformed file gives a discarded value, which is
    // not an object, so the next line stops the test before any field is read.
    Json catalogue = Json::parse(file, nullptr, false);
    ASSERT_TRUE(catalogue.is_object());
    int checked = 0;
    // Compares one item in both currencies by running show-price as a separate process for each.
    // The expected text ends in a newline because the program's output is compared verbatim.
    auto expectPrice = [&](const char* type, const Json& item, const char* nameField) {
        const std::string name = item[nameField].get<std::string>();
        for (auto [currency, field] : {std::pair{"normal", "priceNormal"}, std::pair{"premium", "pricePremium"}}) {
            // A negative catalogue price is expected as 0: a field of -1 becomes "0" and a
            // newline, while 2500 stays 2500.
            std::string want = std::to_string(std::max(item[field].get<int>(), 0)) + "\n";
            EXPECT_EQ(admin({"show-price", type, name, currency}).out, want) << type << " " << name << " " << currency;
            ++checked;
        }
    };
    for (const auto& c : catalogue["characters"]) {
        expectPrice("character", c, "characterName");
        for (const auto& skin : c["characterSkins"]) expectPrice("skin", skin, "skinName");
    }
    for (const auto& d : catalogue["dogtags"]) expectPrice("dogtag", d, "dogtagName");
    // Keeps the test from passing on empty lists. A character and its three skins make 4 items, so
    // 6 * 4 + 6 = 30 items, and two currencies make 60 checks.
    EXPECT_GE(checked, 2 * (6 * 4 + 6));  // six characters with three skins each, six dog tags
}

TEST_P(BackendServerTest, ForgedExpiredAndBorrowedProofsAreRefused) {
    Account victim = http().createAccount("Victim");
    Account attacker = http().createAccount("Mallory");
    // The victim is registered first, so the refused logins below aim at a profile that really
    // exists.
    http().registerPlayer(victim, dv::kVersion);

    // Signing with the server's own sign-in key gives proofs that are sound except for the one
    // property under test.
    std::ifstream keyFile(dataDir() / "keys" / "signin.key");
    std::string hex;
    keyFile >> hex;
    auto providerKey = protocol::secretKeyFromHex(hex);
    ASSERT_TRUE(providerKey);
    const std::int64_t now = server::systemUnixNow();
    // Right key and purpose, but 5 seconds past expiry. The next two are in date and fail on one
    // thing each: a key the server does not know, then a purpose string meant for tickets.
    std::string expired = protocol::signToken({"dv-proof-v1", {victim.id}, now - 5}, *providerKey);
    std::string forged = protocol::signToken({"dv-proof-v1", {victim.id}, now + 300}, protocol::generateKeyPair().secretKey);
    std::string wrongPurpose = protocol::signToken({"dv-ticket-v1", {victim.id}, now + 300}, *providerKey);
    // The borrowed proof is valid for its own account, and is refused because the calls below
    // present it with the victim's id.
    const std::pair<const char*, std::string> proofs[] = {
        {"expired", expired}, {"forged", forged}, {"another account's", http().proofFor(attacker)},
        {"wrong purpose", wrongPurpose}, {"garbage", "not-a-proof"}};
    for (const auto& [what, proof] : proofs) {
        // A new session for each proof keeps one case from affecting the next. Register and Login
        // share it, and it must still be anonymous after both, so the identity query and the
        // ticket request answer 403 too.
        std::string s = http().newSession();
        for (const char* op : {"Register", "Login"}) {
            Json args = std::string(op) == "Login" ? Json{{"id", victim.id}}
                                                   : Json{{"id", victim.id}, {"nickname", "Mallory"}, {"gameVer", dv::kVersion}};
            Reply r = http().call(s, "LoginFacet", op, args, proof);
            EXPECT_EQ(r.status, 403) << what << " proof, " << op << ": " << r.text;
            EXPECT_EQ(r.body["error"]["code"], "proof-refused") << what;
        }
        Reply who = http().call(s, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object());
        EXPECT_EQ(who.status, 403) << what << ": nobody was logged in";
        EXPECT_EQ(http().post("/v1/tickets", Json::object(), s).status, 403);
    }
    // Nothing was created under the attacker's nickname.
    std::string s = http().newSession();
    // The second account has a sign-in identity but was never registered. Its nickname went out
    // with the refused Register calls, so a null here shows that none of them left a profile
    // behind.
    EXPECT_TRUE(http().call(s, "LoginFacet", "isUsernameGotTaken", Json{{"username", "Mallory"}}).body["result"].is_null());
}

TEST_P(BackendServerTest, OperatorEditsWhileRunningAndARestartKeepsProfiles) {
    Account a = http().createAccount("Season Player");
    std::string s = http().registerPlayer(a, dv::kVersion);
    // Unlike the 5000 silver refused in the first test, this reward is accepted. The 30 coins pay
    // for the 25-coin dog tag below and leave the 5 that must survive the restart.
    ASSERT_EQ(http().call(s, "RewardAddFacet", "AddReward", Json{{"rewardType", "premiumCoin"}, {"rewardCount", 30}}).status, 200);

    ProgramResult season = admin({"set-season", "3"});
    ASSERT_EQ(season.exitCode, 0) << season.err;
    ProgramResult price = admin({"set-price", "dogtag", "comet", "premium", "25"});
    ASSERT_EQ(price.exitCode, 0) << price.err;
    ProgramResult shown = admin({"show-price", "dogtag", "comet", "premium"});
    EXPECT_EQ(shown.out, "25\n");
    // An unknown item is not an error and shows price 0, whereas an unknown currency ends the
    // command with exit code 2.
    EXPECT_EQ(admin({"show-price", "dogtag", "nothing", "normal"}).out, "0\n");
    EXPECT_EQ(admin({"set-price", "dogtag", "comet", "gems", "25"}).exitCode, 2);

    std::string s2 = http().newSession();
    Reply login = http().call(s2, "LoginFacet", "Register", Json{{"id", a.id}, {"nickname", a.name}, {"gameVer", dv::kVersion}}, http().proofFor(a));
    ASSERT_EQ(login.status, 200) << login.text;
    // Logging in after the season change adds an entry for season 3 and keeps season 1. The
    // skipped season 2 gets none.
    EXPECT_EQ(login.body["result"]["playerInfo"]["seasonalRankings"], (Json{{"season_1", 1}, {"season_3", 1}}));
    Reply bought = http().call(s2, "BuyFacet", "BuyPremium", Json{{"buyType", "premium"}, {"itemType", "dogtag"}, {"itemName", "comet"}});
    EXPECT_EQ(bought.body["result"]["player"]["premiumMoney"], 5);

    // Raising the required game version takes effect without a restart: the same account and a
    // good proof now get loginResponse 4 and no player data.
    ASSERT_EQ(admin({"set-version", "9.0.0"}).exitCode, 0);
    Reply old = http().call(http().newSession(), "LoginFacet", "Register", Json{{"id", a.id}, {"nickname", a.name}, {"gameVer", dv::kVersion}}, http().proofFor(a));
    EXPECT_EQ(old.body["result"], (Json{{"loginResponse", 4}, {"playerInfo", nullptr}}));

    restart();
    // The accepted version is put back before the login below, which sends dv::kVersion and would
    // otherwise be turned away as above.
    ASSERT_EQ(admin({"set-version", dv::kVersion}).exitCode, 0);
    std::string s3 = http().newSession();
    Reply back = http().call(s3, "LoginFacet", "Register", Json{{"id", a.id}, {"nickname", a.name}, {"gameVer", dv::kVersion}}, http().proofFor(a));
    ASSERT_EQ(back.status, 200) << back.text;
    EXPECT_EQ(back.body["result"]["loginResponse"], 3);
    EXPECT_EQ(back.body["result"]["playerInfo"]["premiumMoney"], 5);
    EXPECT_EQ(back.body["result"]["playerInfo"]["obtainedPlayerCards"]["comet"], 1);
    // This is the very first session, opened before the restart and never logged in again.
    Reply who = http().call(s, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object());
    EXPECT_EQ(who.status, 200) << "sessions live in the store, not the process";
    EXPECT_EQ(who.body["result"]["id"], a.id);
}

TEST_P(BackendServerTest, TwoConcurrentBuysTheBalanceCoversOnceGiveOneOk) {
    Account a = http().createAccount("Double Spender");
    std::string s = http().registerPlayer(a, dv::kVersion);
    // 3000 covers one item at 2500 but not both at 5000. The items differ, so the losing buy is
    // turned down for its balance and not for ownership.
    ASSERT_EQ(grant(a, "silverCoin", 3000).exitCode, 0);
    std::vector<Reply> replies(2);
    std::vector<std::thread> threads;
    const char* items[] = {"eva_1", "igor_1"};  // 2500 silver each
    for (int i = 0; i < 2; ++i)
        threads.emplace_back([&, i] {
            // Each thread has its own HTTP client but shares the player's session. replies is
            // sized beforehand, so the threads write to separate elements without a lock, and i is
            // captured by value because the loop moves on.
            BackendHttp own(server_->port());
            replies[i] = own.call(s, "BuyFacet", "BuyPremium", Json{{"buyType", "normal"}, {"itemType", "skin"}, {"itemName", items[i]}});
        });
    for (auto& t : threads) t.join();
    int ok = 0;
    for (const auto& r : replies) {
        ASSERT_EQ(r.status, 200) << r.text;
        ok += r.body["result"]["response"] == 0;
    }
    EXPECT_EQ(ok, 1);
    Reply who = http().call(s, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object());
    // 3000 - 2500 = 500. Two buys that both read the old balance would show up here or in the
    // count of accepted ones.
    EXPECT_EQ(who.body["result"]["inGameMoney"], 500);
}

TEST_P(BackendServerTest, AQuotedNicknameIsOnlyData) {
    Account a = http().createAccount("x' OR '1'='1");
    std::string s = http().registerPlayer(a, dv::kVersion);
    Account b = http().createAccount("Bystander");
    http().registerPlayer(b, dv::kVersion);
    Reply r = http().call(s, "LoginFacet", "isUsernameGotTaken", Json{{"username", "x' OR '1'='1"}});
    EXPECT_EQ(r.body["result"], "x' OR '1'='1");
    // Pasted into a query as text, this name would turn the condition into one that is true for
    // every row. Treated as data it matches no player, so the answer is null.
    EXPECT_TRUE(http().call(s, "LoginFacet", "isUsernameGotTaken", Json{{"username", "' OR ''='"}}).body["result"].is_null());
    // The odd name is accepted, not rejected. The lookup after it checks that the other player can
    // still be found under an unchanged nickname.
    Reply changed = http().call(s, "UsernameFacet", "ChangeUsername", Json{{"newUsername", "\"; DROP TABLE e_Friend;--"}});
    ASSERT_EQ(changed.status, 200);
    EXPECT_EQ(http().call(s, "LoginFacet", "isUsernameGotTaken", Json{{"username", "Bystander"}}).body["result"], "Bystander");
}

}  // namespace
}  // namespace dv::testing
