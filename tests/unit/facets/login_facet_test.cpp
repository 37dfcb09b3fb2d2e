// Register, Login, the nickname checks and the calling player, over both store engines.
#include "unit/facets/backend_fixture.h"

namespace dv::testing {
namespace {

using contract::BackendError;

// Sends sign-in and identity calls through the runner and compares the answers with the stored
// profile and with the client's playerKey, which call() fills in when a login succeeds. A fresh
// TestClient with the same id stands for a new session of the same player. Outcomes the game
// handles come back as an ok result with a code, such as 0 for created, 3 for logged in and 4 for
// a wrong version, while refusals come back as errors with a kind. Tests move the clock or the
// season between calls, so the order of these steps decides what is expected.
class LoginFacetTest : public BackendTest {};
DV_INSTANTIATE_ENGINES(LoginFacetTest);

TEST_P(LoginFacetTest, NewPlayerGetsTheCreationValuesAndASecondRegisterLogsIn) {
    TestClient c{std::nullopt, "dev-1"};
    auto first = call(c, "LoginFacet", "Register", registerArgs("dev-1", "Ada Lovelace"));
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ((*first)["loginResponse"], 0);
    const Json& p = (*first)["playerInfo"];
    EXPECT_EQ(p["lastLoginAt"], "0001-01-01T00:00:00Z");  // unset until the next Login
    EXPECT_EQ(p["id"], "dev-1");
    EXPECT_EQ(p["nickname"], "Ada Lovelace");
    EXPECT_EQ(p["inGameMoney"], 0);
    EXPECT_EQ(p["premiumMoney"], 0);
    EXPECT_EQ(p["obtainedCharacters"], (Json{{"eva", 1}, {"igor", 1}}));
    EXPECT_EQ(p["obtainedSkins"], (Json{{"eva_0", 1}, {"igor_0", 1}}));
    EXPECT_EQ(p["usedPlayerCard"], 0);
    EXPECT_EQ(p["obtainedPlayerCards"], (Json{{"standard", 1}}));
    EXPECT_EQ(p["seasonalRankings"], (Json{{"season_1", 1}}));
    EXPECT_EQ(p["playerCurrentSeason"], 1);
    EXPECT_EQ(p["playerRank"], 1);
    EXPECT_EQ(p["playerExperience"], 0);
    EXPECT_EQ(p["playerData"], (Json{{"total_fainted", 0}, {"total_special", 0}, {"total_wins", 0}}));
    EXPECT_EQ(p["isPlayerBanned"], false);
    ASSERT_TRUE(c.playerKey.has_value()) << "Register logs the new player in";

    TestClient again{std::nullopt, "dev-1"};
    now += 60;
    auto second = call(again, "LoginFacet", "Register", registerArgs("dev-1", "Other Name"));
    ASSERT_TRUE(second.ok());
    EXPECT_EQ((*second)["loginResponse"], 3);  // EmailTaken: an existing player, now logged in
    EXPECT_EQ((*second)["playerInfo"]["nickname"], "Ada Lovelace");
    EXPECT_EQ((*second)["playerInfo"]["lastLoginAt"], contract::DateTime::fromUnix(now).toIso());
    EXPECT_EQ(again.playerKey, c.playerKey) << "the same stored profile";
}

// The season must be set before the sign-in, because a new profile takes its season number and its
// only ranking entry from the server's current season.
TEST_P(LoginFacetTest, AProfileCreatedInSeasonThreeHoldsSeason3) {
    setSeason(3);
    TestClient c = signedIn("dev-s3", "Bo");
    auto p = stored("dev-s3");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->seasonalRankings, (contract::IntMap{{"season_3", 1}}));
    EXPECT_EQ(p->playerCurrentSeason, 3);
}

// A wrong version is an ok answer with code 4 and no player, not an error. It must leave no trace
// for an unknown id or for a known one.
TEST_P(LoginFacetTest, WrongVersionStoresNothingAndLeavesLastLoginAt) {
    TestClient stranger{std::nullopt, "dev-new"};
    auto r = call(stranger, "LoginFacet", "Register", registerArgs("dev-new", "Cy", "0.0.1-old"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["loginResponse"], 4);
    EXPECT_TRUE((*r)["playerInfo"].is_null());
    EXPECT_FALSE(stored("dev-new").has_value());
    EXPECT_FALSE(stranger.playerKey.has_value());

    TestClient known = signedIn("dev-known", "Di");
    TestClient login{std::nullopt, "dev-known"};
    now += 100;
    // This Login gives lastLoginAt a real value, so the check below compares against an actual
    // time and not the unset one.
    ASSERT_TRUE(call(login, "LoginFacet", "Login", Json{{"id", "dev-known"}}).ok());
    auto before = stored("dev-known");
    // Without this step a wrongly updated lastLoginAt would equal the old one and go unnoticed.
    now += 100;
    auto wrong = call(login, "LoginFacet", "Register", registerArgs("dev-known", "Di", "9.9.9"));
    ASSERT_TRUE(wrong.ok());
    EXPECT_EQ((*wrong)["loginResponse"], 4);
    EXPECT_EQ(stored("dev-known")->lastLoginAt, before->lastLoginAt);
    // The unchanged revision shows that the profile was not saved at all, which covers fields the
    // test does not compare.
    EXPECT_EQ(stored("dev-known")->entity.revision, before->entity.revision);
}

// Logging in after the season moves from 2 to 3 must add season_3 with rank 1 and leave season_2
// at 7.
TEST_P(LoginFacetTest, LoginInANewSeasonAddsTheSeasonEntryAndKeepsTheOld) {
    setSeason(2);
    signedIn("dev-2", "Ed");
    TestClient c = signedIn("dev-2", "Ed");  // a save in season 2 so the entry has a rank
    // Rank 7 differs from the starting rank of 1, so the final check can tell a kept entry from
    // one that was reset.
    ASSERT_TRUE(call(c, "SavePlayerFacet", "SavePlayer",
                     Json{{"playerSaveData", {{"rank", 4}, {"experience", 10}, {"seasonRank", 7}, {"inGameMn", 0},
                                              {"playerInfo", {{"totalWins", 0}, {"totalFainted", 0}, {"totalSpecial", 0}}}}}})
                    .ok());
    setSeason(3);
    TestClient next{std::nullopt, "dev-2"};
    auto r = call(next, "LoginFacet", "Register", registerArgs("dev-2", "Ed"));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["loginResponse"], 3);
    EXPECT_EQ((*r)["playerInfo"]["playerCurrentSeason"], 3);
    EXPECT_EQ((*r)["playerInfo"]["seasonalRankings"], (Json{{"season_2", 7}, {"season_3", 1}}));
    EXPECT_EQ(stored("dev-2")->seasonalRankings, (contract::IntMap{{"season_2", 7}, {"season_3", 1}}));
}

// On the last login the profile is in season 2 but already has a season_3 entry. Moving to season
// 3 must accept that entry, because an error here would block each later login too.
TEST_P(LoginFacetTest, ASeasonSetBackAndForthDoesNotLockThePlayerOut) {
    setSeason(3);
    signedIn("dev-back", "Fa");
    setSeason(2);
    signedIn("dev-back", "Fa");  // now in season 2 with season_3 already present
    setSeason(3);
    TestClient c{std::nullopt, "dev-back"};
    auto r = call(c, "LoginFacet", "Register", registerArgs("dev-back", "Fa"));
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ((*r)["loginResponse"], 3);
    EXPECT_EQ((*r)["playerInfo"]["playerCurrentSeason"], 3);
}

// The proof check built in call() accepts an id only when it equals the client's provenId, and an
// empty provenId matches nothing. A refused call must create no profile, change none and log
// nobody in.
TEST_P(LoginFacetTest, UnprovenIdCreatesChangesAndLogsInNothing) {
    signedIn("victim", "Gus");
    auto before = stored("victim");
    struct Case {
        const char* op;
        const char* id;
        const char* proven;
    };
    const Case cases[] = {
        {"Register", "victim", "attacker"},  // a proof for someone else
        {"Login", "victim", "attacker"},
        {"Register", "victim", ""},          // no proof at all
        {"Register", "brand-new", "attacker"},
    };
    for (const auto& k : cases) {
        TestClient c{std::nullopt, k.proven};
        // Login takes only the id, while Register also needs a nickname and a version. The
        // arguments are valid either way, so the proof is the only reason for refusal.
        Json args = std::string(k.op) == "Login" ? Json{{"id", k.id}} : registerArgs(k.id, "Mallory");
        auto r = call(c, "LoginFacet", k.op, args);
        ASSERT_FALSE(r.ok()) << k.op << " " << k.id;
        EXPECT_EQ(r.error().kind, BackendError::Kind::ProofRefused);
        EXPECT_FALSE(c.playerKey.has_value()) << "nobody is logged in";
    }
    EXPECT_FALSE(stored("brand-new").has_value());
    // Login normally updates the profile, so an equal revision shows that the refusal came before
    // any save.
    EXPECT_EQ(stored("victim")->entity.revision, before->entity.revision);
}

// The id is proven but has no profile. That is an ordinary answer with isRegistered false, not an
// error, and no login follows.
TEST_P(LoginFacetTest, LoginAnswersNotRegisteredForAnUnknownId) {
    TestClient c{std::nullopt, "nobody"};
    auto r = call(c, "LoginFacet", "Login", Json{{"id", "nobody"}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(*r, (Json{{"isRegistered", false}, {"playerInfo", nullptr}}));
    EXPECT_FALSE(c.playerKey.has_value());
}

// The answer is the matching nickname itself, or JSON null when nobody holds it, not a boolean.
// Names with quotes must be compared as plain text: the stored one is found whole, and the other
// two match nothing.
TEST_P(LoginFacetTest, NicknameQueryIsExactAndTreatsQuotesAsData) {
    TestClient ada = signedIn("dev-a", "AdaRunner");
    signedIn("dev-q", "x' OR '1'='1");
    TestClient anyone{};
    struct Case {
        const char* asked;
        // A nullptr in the table becomes JSON null, so found and not-found cases use the same
        // comparison.
        Json expected;
    };
    const Case cases[] = {
        {"AdaRunner", "AdaRunner"},  // the player's own new profile already has the name
        {"adarunner", nullptr},      // letter case differs: no text
        {"Nobody", nullptr},
        {"x' OR '1'='1", "x' OR '1'='1"},
        {"\" OR 1=1 --", nullptr},
        {"' OR ''='", nullptr},
    };
    for (const auto& k : cases) {
        auto r = call(anyone, "LoginFacet", "isUsernameGotTaken", Json{{"username", k.asked}});
        ASSERT_TRUE(r.ok()) << k.asked << ": " << r.error().message;
        EXPECT_EQ(*r, k.expected) << k.asked;
    }
}

// After a rename, the session still points to the same profile and sees the new name, and the old
// name is free at once.
TEST_P(LoginFacetTest, ChangeUsernameWhoIsLoggedInAndIsUsernameTaken) {
    TestClient c = signedIn("dev-c", "First");
    auto changed = call(c, "UsernameFacet", "ChangeUsername", Json{{"newUsername", "Second"}});
    ASSERT_TRUE(changed.ok());
    EXPECT_EQ((*changed)["nickname"], "Second");
    auto who = call(c, "WhoLoggedInFacet", "WhoIsLoggedIn");
    ASSERT_TRUE(who.ok());
    EXPECT_EQ((*who)["nickname"], "Second");
    EXPECT_EQ((*who)["id"], "dev-c");

    TestClient anyone{};
    EXPECT_EQ(*call(anyone, "LoginFacet", "isUsernameGotTaken", Json{{"username", "First"}}), nullptr);
    // IsUsernameTaken looks its text up as an id.
    EXPECT_EQ(*call(anyone, "UsernameFacet", "IsUsernameTaken", Json{{"username", "dev-c"}}), true);
    // A profile does hold this nickname, but none has it as its id, so the answer is false.
    EXPECT_EQ(*call(anyone, "UsernameFacet", "IsUsernameTaken", Json{{"username", "Second"}}), false);
}

// Each operation here acts on the session's player, so without a login it must fail before it does
// any work.
TEST_P(LoginFacetTest, OperationsOfThePlayerFailWithoutALogin) {
    TestClient anonymous{};
    const std::pair<const char*, const char*> ops[] = {
        {"UsernameFacet", "ChangeUsername"}, {"WhoLoggedInFacet", "WhoIsLoggedIn"}, {"SavePlayerFacet", "SavePlayer"},
        {"BuyFacet", "BuyPremium"},          {"RewardAddFacet", "AddReward"},
    };
    // Holds the arguments of all five operations together. Each one finds what it needs, so a
    // missing argument cannot be the reason for the failure.
    const Json args = {{"newUsername", "n"},  {"buyType", "normal"}, {"itemType", "character"}, {"itemName", "taiga"},
                       {"rewardType", "silverCoin"}, {"rewardCount", 5},
                       {"playerSaveData", {{"rank", 1}, {"experience", 0}, {"seasonRank", 1}, {"inGameMn", 0},
                                           {"playerInfo", {{"totalWins", 0}, {"totalFainted", 0}, {"totalSpecial", 0}}}}}};
    for (const auto& [set, op] : ops) {
        Json onlyTheirs = Json::object();
        for (auto it = args.begin(); it != args.end(); ++it) onlyTheirs[it.key()] = it.value();
        auto r = call(anonymous, set, op, onlyTheirs);
        ASSERT_FALSE(r.ok()) << set << "/" << op;
        // Extra arguments are ignored; what fails is the missing login.
        EXPECT_EQ(r.error().kind, BackendError::Kind::NotLoggedIn) << set << "/" << op;
    }
}

// The client is logged in, so a missing login cannot hide the error that each case expects.
TEST_P(LoginFacetTest, BadArgumentsAndUnknownOperationsAreRefused) {
    TestClient c = signedIn("dev-args", "Hal");
    struct Case {
        const char* set;
        const char* op;
        Json args;
        BackendError::Kind kind;
    };
    // The bad arguments are a missing gameVer, a number as id, a count above the 32-bit limit of
    // 2147483647, a fractional count, incomplete save data and a name of 300 characters. The last
    // three cases name an operation or a set that clients cannot call, and they must be answered
    // as unknown.
    const Case cases[] = {
        {"LoginFacet", "Register", Json{{"id", "dev-args"}, {"nickname", "Hal"}}, BackendError::Kind::BadArguments},
        {"LoginFacet", "Register", Json{{"id", 5}, {"nickname", "Hal"}, {"gameVer", "x"}}, BackendError::Kind::BadArguments},
        {"RewardAddFacet", "AddReward", Json{{"rewardType", "silverCoin"}, {"rewardCount", 5000000000LL}}, BackendError::Kind::BadArguments},
        {"RewardAddFacet", "AddReward", Json{{"rewardType", "silverCoin"}, {"rewardCount", 1.5}}, BackendError::Kind::BadArguments},
        {"SavePlayerFacet", "SavePlayer", Json{{"playerSaveData", {{"rank", 1}}}}, BackendError::Kind::BadArguments},
        {"UsernameFacet", "ChangeUsername", Json{{"newUsername", std::string(300, 'n')}}, BackendError::Kind::BadArguments},
        {"LoginFacet", "CreateNewPlayer", Json{{"id", "x"}, {"nickname", "y"}}, BackendError::Kind::UnknownOperation},
        {"BuyFacet", "AddContentToPlayer", Json::object(), BackendError::Kind::UnknownOperation},
        {"NoFacet", "Register", Json::object(), BackendError::Kind::UnknownOperation},
    };
    for (const auto& k : cases) {
        auto r = call(c, k.set, k.op, k.args);
        ASSERT_FALSE(r.ok()) << k.set << "/" << k.op << " " << k.args.dump();
        EXPECT_EQ(r.error().kind, k.kind) << k.set << "/" << k.op << " " << k.args.dump();
    }
}

}  // namespace
}  // namespace dv::testing
