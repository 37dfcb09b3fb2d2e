// SavePlayer, BuyPremium and AddReward over both store engines.
#include "server/facets/daily_claims.h"
#include "unit/facets/backend_fixture.h"

namespace dv::testing {
namespace {

using contract::BackendError;

// Buys items, adds rewards and saves progress for a signed-in player, then compares the answer
// with the profile read back from the store. Coins come from give(), which itself saves the
// profile, so a test that compares revisions takes its "before" copy after the last give(). An
// answer of 0 means done, 1 too few coins and 2 no valid price, while an owned item or a bad count
// is an error. Comparing revisions shows whether a call saved anything, even when no visible field
// changed.
class ProfileOperationsTest : public BackendTest {
protected:
    // Returns the result unchecked, because callers expect refusals as well as successes.
    contract::BackendResult<Json> buy(TestClient& c, const std::string& buyType, const std::string& type,
                                      const std::string& name) {
        return call(c, "BuyFacet", "BuyPremium", Json{{"buyType", buyType}, {"itemType", type}, {"itemName", name}});
    }
    // All seven parameters are ints, so a swapped pair still compiles. The order is rank,
    // experience, season rank, silver coins, wins, fainted, special.
    static Json saveData(int rank, int experience, int seasonRank, int coins, int wins, int fainted, int special) {
        return Json{{"playerSaveData",
                     {{"rank", rank}, {"experience", experience}, {"seasonRank", seasonRank}, {"inGameMn", coins},
                      {"playerInfo", {{"totalWins", wins}, {"totalFainted", fainted}, {"totalSpecial", special}}}}}};
    }
};
DV_INSTANTIATE_ENGINES(ProfileOperationsTest);

// At a price of 100, a balance of 100 buys the item and leaves 0, while 99 is answered with 1 and
// stays 99. This pins the comparison as "at least the price".
TEST_P(ProfileOperationsTest, BuyingAtExactlyTheBalanceSucceedsAndOneShortChangesNothing) {
    setPrice("skin", "igor_1", "normal", 100);
    struct Case {
        int coins;
        int response;
        int coinsAfter;
        bool owned;
    };
    const Case cases[] = {{100, 0, 0, true}, {99, 1, 99, false}};
    int n = 0;
    for (const auto& k : cases) {
        // Each case gets its own player, so the skin bought in the first case is not already owned
        // in the second.
        std::string id = "buyer-" + std::to_string(n++);
        TestClient c = signedIn(id, id);
        give(c, "silverCoin", k.coins);
        // Read after give(), whose own save raises the revision.
        auto before = stored(id);
        auto r = buy(c, "normal", "skin", "igor_1");
        // Too few coins is still an ok call. Only the response code tells the two cases apart.
        ASSERT_TRUE(r.ok()) << r.error().message;
        EXPECT_EQ((*r)["response"], k.response) << k.coins;
        EXPECT_EQ((*r)["player"].is_null(), !k.owned) << "a profile comes back only with Ok";
        auto after = stored(id);
        EXPECT_EQ(after->inGameMoney, k.coinsAfter) << k.coins;
        EXPECT_EQ(after->obtainedSkins.count("igor_1"), k.owned ? 1u : 0u) << k.coins;
        if (!k.owned) {
            EXPECT_EQ(after->entity.revision, before->entity.revision) << "nothing saved";
        }
    }
}

// A character brings two entries, itself and its _0 skin, for one price. The premium balance goes
// from 150 to 50 and the silver balance is untouched.
TEST_P(ProfileOperationsTest, BuyingACharacterBringsItsBaseSkinAndPaysInTheChosenCurrency) {
    TestClient c = signedIn("dev-t", "Taiga Fan");
    give(c, "premiumCoin", 150);
    give(c, "silverCoin", 10);
    auto r = buy(c, "premium", "character", "taiga");  // catalogue: 100 premium coins
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["response"], 0);
    const Json& p = (*r)["player"];
    EXPECT_EQ(p["obtainedCharacters"]["taiga"], 1);
    EXPECT_EQ(p["obtainedSkins"]["taiga_0"], 1);
    EXPECT_EQ(p["premiumMoney"], 50);
    EXPECT_EQ(p["inGameMoney"], 10);
    // Any buy type other than exactly "premium" pays in silver coins.
    give(c, "silverCoin", 2490);
    // The capital P makes this a silver purchase. The balance is 10 + 2490 = 2500, exactly the
    // price, so silver ends at 0 and premium stays at 50.
    auto silver = buy(c, "Premium", "skin", "taiga_1");  // 2500 silver
    ASSERT_TRUE(silver.ok());
    EXPECT_EQ((*silver)["response"], 0);
    EXPECT_EQ((*silver)["player"]["inGameMoney"], 0);
    EXPECT_EQ((*silver)["player"]["premiumMoney"], 50);
}

// The player is rich in both currencies, so answer 2 can only come from the price. Without the
// check, a price of 0 would give the item away and one of -500 would add coins.
TEST_P(ProfileOperationsTest, MissingZeroOrNegativePricesAreInvalidEvenWithCoins) {
    TestClient c = signedIn("dev-p", "Rich");
    give(c, "silverCoin", 1000000);
    give(c, "premiumCoin", 1000000);
    setPrice("dogtag", "gold", "normal", 0);
    // A negative price can only come from an operator's direct edit of the document.
    {
        auto tx = store().begin(server::store::TxMode::Write);
        auto doc = server::store::runQueryText(**tx, "FOR e IN e_CustomizePrice RETURN e", {}, 1);
        Json body = doc->front();
        // The key and revision tell replace() which document is meant and which version of it was
        // read. They are then removed from the body, which should hold only the prices.
        contract::EntityMeta meta{body["_key"], body["_rev"]};
        body.erase("_key");
        body.erase("_rev");
        body["skin"]["eva_1"]["normal"] = -500;
        ASSERT_TRUE((*tx)->replace("e_CustomizePrice", meta, body).ok());
        // The edit must be committed before the purchases, since each call reads prices in its own
        // transaction.
        ASSERT_TRUE((*tx)->commit().ok());
    }
    struct Case {
        const char* buyType;
        const char* type;
        const char* name;
    };
    const Case cases[] = {
        {"normal", "character", "nobody"},     // no such item
        {"normal", "vehicle", "taiga"},        // no such item type
        {"normal", "dogtag", "ruby"},          // sold for premium coins only
        {"normal", "dogtag", "gold"},          // price set to 0
        {"normal", "skin", "eva_1"},           // negative stored price
        {"premium", "character", "igor"},      // owned from the start, never sold
    };
    // Taken after the coins were added, so the balances below must match it exactly.
    auto before = stored("dev-p");
    for (const auto& k : cases) {
        auto r = buy(c, k.buyType, k.type, k.name);
        ASSERT_TRUE(r.ok()) << k.type << " " << k.name;
        // Compares the whole answer, so an extra field or a returned profile would fail too.
        EXPECT_EQ(*r, (Json{{"response", 2}, {"player", nullptr}})) << k.type << " " << k.name;
    }
    auto after = stored("dev-p");
    EXPECT_EQ(after->inGameMoney, before->inGameMoney);
    EXPECT_EQ(after->premiumMoney, before->premiumMoney);
}

// Buying an owned item is an error of kind Refused, not a response code, and it leaves the balance
// and revision as they were.
TEST_P(ProfileOperationsTest, BuyingAnOwnedItemFailsAndTakesNoCoins) {
    TestClient c = signedIn("dev-o", "Owner");
    give(c, "silverCoin", 20000);
    // An ASSERT, because the rest of the test means nothing unless the first purchase gave the
    // item.
    ASSERT_EQ((*buy(c, "normal", "dogtag", "bronze"))["response"], 0);
    auto before = stored("dev-o");
    auto again = buy(c, "normal", "dogtag", "bronze");
    ASSERT_FALSE(again.ok());
    EXPECT_EQ(again.error().kind, BackendError::Kind::Refused);
    auto after = stored("dev-o");
    EXPECT_EQ(after->inGameMoney, before->inGameMoney);
    EXPECT_EQ(after->entity.revision, before->entity.revision);
}

TEST_P(ProfileOperationsTest, AddRewardPaysOnlyWhatTheTablesAllowOnANetworkDate) {
    // data/daily.json: silver 125 and 175 are calendar rows only, premium 5 is a calendar row and a
    // task, silver 100, 200, 400 and premium 2 are the four ads.
    TestClient c = signedIn("dev-r", "Lucky");
    auto reward = [&](const std::string& type, int count) {
        return call(c, "RewardAddFacet", "AddReward", Json{{"rewardType", type}, {"rewardCount", count}});
    };
    auto r = reward("premiumCoin", 5);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ((*r)["response"], 0);
    EXPECT_EQ((*r)["player"]["premiumMoney"], 5);
    EXPECT_EQ((*r)["player"]["inGameMoney"], 0);
    ASSERT_TRUE(reward("silverCoin", 125).ok()) << "premium 5 moves to the task place to leave the row free";

    struct Case {
        const char* what;
        const char* type;
        int count;
    };
    const Case refused[] = {
        {"an amount in no table", "silverCoin", 5000},
        {"a currency the tables do not pay", "gems", 5},
        {"a negative count", "silverCoin", -50},
        {"a second calendar row on one date", "silverCoin", 175},
    };
    for (const auto& k : refused) {
        auto before = stored("dev-r");
        auto answer = reward(k.type, k.count);
        ASSERT_FALSE(answer.ok()) << k.what;
        EXPECT_EQ(answer.error().kind, BackendError::Kind::Refused) << k.what;
        EXPECT_EQ(stored("dev-r")->entity.revision, before->entity.revision) << k.what << ": nothing saved";
    }

    for (auto [type, count] : {std::pair{"silverCoin", 400}, {"premiumCoin", 2}, {"silverCoin", 100}, {"silverCoin", 200}})
        ASSERT_TRUE(reward(type, count).ok()) << "ad " << type << " " << count;
    const auto afterAds = stored("dev-r");
    EXPECT_EQ(afterAds->inGameMoney, 125 + 400 + 100 + 200);
    auto fifthAd = reward("silverCoin", 100);
    ASSERT_FALSE(fifthAd.ok());
    EXPECT_EQ(fifthAd.error().kind, BackendError::Kind::Refused);
    EXPECT_EQ(stored("dev-r")->inGameMoney, afterAds->inGameMoney);

    now += 86400;  // the next network date opens every place again
    EXPECT_TRUE(reward("silverCoin", 175).ok());
    EXPECT_TRUE(reward("silverCoin", 100).ok());

    give(c, "silverCoin", 2147482400);  // 2147483500 with the 1100 above
    auto overflow = reward("silverCoin", 200);
    ASSERT_FALSE(overflow.ok());
    EXPECT_EQ(stored("dev-r")->premiumMoney, 7);
}

TEST(DailyClaimsRule, APairInSeveralTablesTakesWhicheverPlaceLeavesTheOthersRoom) {
    contract::RewardTables t;
    t.calendar = {{"silverCoin", 10, ""}};
    t.tasksToCreate = 1;
    t.tasks = {{"a", "", "PlayGame", {"silverCoin", 10, ""}, 1}, {"b", "", "PlayGame", {"silverCoin", 20, ""}, 1}};
    t.watchRewards = {{"premiumCoin", 1, ""}};
    using server::facets::RewardPair;
    const RewardPair ten{"silverCoin", 10}, twenty{"silverCoin", 20}, ad{"premiumCoin", 1};
    struct Case {
        std::vector<RewardPair> claims;
        bool fits;
    };
    const Case cases[] = {
        {{ten, ten}, true},          // the row and the task
        {{ten, twenty}, true},       // ten must be the row, whichever came first
        {{twenty, ten}, true},
        {{ten, ten, twenty}, false},  // one task place only
        {{twenty, twenty}, false},
        {{ad, ten, ten}, true},
        {{ad, ad}, false},           // each ad once
    };
    for (const auto& k : cases) {
        std::string text;
        for (const auto& c : k.claims) text += c.rewardType + ":" + std::to_string(c.rewardCount) + " ";
        EXPECT_EQ(server::facets::claimsFitTables(t, k.claims), k.fits) << text;
    }
}

TEST_P(ProfileOperationsTest, SaveStoresProgressAndTheCurrentSeasonRank) {
    TestClient c = signedIn("dev-s", "Saver");
    give(c, "premiumCoin", 7);
    now += kShortestRaceSeconds;  // one race
    auto r = call(c, "SavePlayerFacet", "SavePlayer", saveData(5, 120, 9, 640, 3, 2, 1));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["response"], 0);
    const Json& p = (*r)["playerProfile"];
    EXPECT_EQ(p["playerRank"], 5);
    EXPECT_EQ(p["playerExperience"], 120);
    EXPECT_EQ(p["inGameMoney"], 640);
    EXPECT_EQ(p["premiumMoney"], 7) << "premium coins are never taken from the client";
    EXPECT_EQ(p["seasonalRankings"], (Json{{"season_1", 9}}));
    EXPECT_EQ(p["playerData"], (Json{{"total_fainted", 2}, {"total_special", 1}, {"total_wins", 3}}));
}

TEST_P(ProfileOperationsTest, SaveDuringANewSeasonLeavesTheSeasonEntries) {
    setSeason(2);
    TestClient c = signedIn("dev-ns", "Late");
    setSeason(3);
    now += kShortestRaceSeconds;
    auto r = call(c, "SavePlayerFacet", "SavePlayer", saveData(6, 1, 9, 50, 1, 1, 1));
    ASSERT_TRUE(r.ok());
    const Json& p = (*r)["playerProfile"];
    EXPECT_EQ(p["seasonalRankings"], (Json{{"season_2", 1}}));
    EXPECT_EQ(p["playerCurrentSeason"], 2);
    EXPECT_EQ(p["playerRank"], 6);
    EXPECT_EQ(p["inGameMoney"], 50);
    EXPECT_EQ(p["playerData"]["total_wins"], 1);
}

// When the current season has no entry, the save creates it with the starting rank 1 and drops the
// 42 that was sent.
TEST_P(ProfileOperationsTest, SaveAddsAMissingSeasonEntryWithOneNotTheSentRank) {
    TestClient c = signedIn("dev-m", "Gap");
    // Remove the entry as an older profile might lack it.
    {
        auto tx = store().begin(server::store::TxMode::Write);
        auto p = stored("dev-m");
        p->seasonalRankings.clear();
        // p->entity comes from the profile just read, so the replacement applies to that stored
        // version.
        ASSERT_TRUE((*tx)->replace("e_PlayerProfile", p->entity, contract::toJson(*p)).ok());
        ASSERT_TRUE((*tx)->commit().ok());
    }
    auto r = call(c, "SavePlayerFacet", "SavePlayer", saveData(2, 0, 42, 0, 0, 0, 0));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["playerProfile"]["seasonalRankings"], (Json{{"season_1", 1}}));
}

TEST_P(ProfileOperationsTest, SaveCreditsOnlyTheSilverHonestRacingSinceTheLastCreditCouldPay) {
    const std::int64_t pay = rules.highestRacePay;
    ASSERT_GT(pay, 0);
    ASSERT_LT(pay, 20000) << "a race pays half its highest score";
    constexpr int kStart = 1000;
    struct Case {
        const char* what;
        std::int64_t secondsLater;
        std::int64_t sent;  // kStart plus what the client says it earned
        bool ok;
        std::int64_t balance;
    };
    const Case cases[] = {
        {"one race's coins", kShortestRaceSeconds, kStart + 500, true, kStart + 500},
        {"the most one race pays", kShortestRaceSeconds, kStart + pay, true, kStart + pay},
        {"more than one race pays", kShortestRaceSeconds, kStart + pay + 1, false, kStart},
        {"two races' coins after two race times", 2 * kShortestRaceSeconds, kStart + 2 * pay, true, kStart + 2 * pay},
        {"before any race could end", kShortestRaceSeconds - 1, kStart + 1, false, kStart},
        {"the largest total", kShortestRaceSeconds, 2147483647, false, kStart},
        {"a negative total", kShortestRaceSeconds, -5, true, kStart},
        {"less than the balance", kShortestRaceSeconds, kStart - 300, true, kStart},
    };
    int n = 0;
    for (const auto& k : cases) {
        std::string id = "saver-" + std::to_string(n++);
        TestClient c = signedIn(id, id);
        give(c, "silverCoin", kStart);
        now += k.secondsLater;
        auto before = stored(id);
        auto r = call(c, "SavePlayerFacet", "SavePlayer", saveData(4, 300, 2, static_cast<int>(k.sent), 1, 0, 0));
        EXPECT_EQ(r.ok(), k.ok) << k.what;
        if (!r.ok()) {
            EXPECT_EQ(r.error().kind, BackendError::Kind::Refused) << k.what;
            EXPECT_EQ(stored(id)->entity.revision, before->entity.revision) << k.what << ": nothing saved";
        }
        EXPECT_EQ(stored(id)->inGameMoney, k.balance) << k.what;
    }
}

TEST_P(ProfileOperationsTest, CoinsSpentOnTheServerDoNotComeBackWithAStaleSave) {
    setPrice("character", "dwayne", "normal", 5000);
    TestClient c = signedIn("dev-b", "Spender");
    give(c, "silverCoin", 6000);
    ASSERT_EQ((*buy(c, "normal", "character", "dwayne"))["response"], 0);
    now += 10;  // no race fits in the time since the player's start
    auto stale = call(c, "SavePlayerFacet", "SavePlayer", saveData(1, 0, 1, 6000, 0, 0, 0));
    ASSERT_FALSE(stale.ok());
    auto p = stored("dev-b");
    EXPECT_EQ(p->inGameMoney, 1000);
    EXPECT_EQ(p->obtainedCharacters.count("dwayne"), 1u);

    now += kShortestRaceSeconds;
    ASSERT_TRUE(call(c, "SavePlayerFacet", "SavePlayer", saveData(1, 0, 1, 1200, 0, 0, 0)).ok());
    EXPECT_EQ(stored("dev-b")->inGameMoney, 1200);
    now += 5;  // a credit starts the count again
    EXPECT_FALSE(call(c, "SavePlayerFacet", "SavePlayer", saveData(1, 0, 1, 1201, 0, 0, 0)).ok());
    EXPECT_EQ(stored("dev-b")->inGameMoney, 1200);
}

}  // namespace
}  // namespace dv::testing
