// SavePlayer, BuyPremium and AddReward over both store engines.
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

// Goes through a known reward, an unknown type, a negative count and a sum too large for an int,
// all on one profile, so each step starts from the balances the last one left.
TEST_P(ProfileOperationsTest, AddRewardCreditsItsCurrencyAndRefusesNegativeOrOverflowingCounts) {
    TestClient c = signedIn("dev-r", "Lucky");
    auto r = call(c, "RewardAddFacet", "AddReward", Json{{"rewardType", "premiumCoin"}, {"rewardCount", 5}});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ((*r)["response"], 0);
    EXPECT_EQ((*r)["player"]["premiumMoney"], 5);
    EXPECT_EQ((*r)["player"]["inGameMoney"], 0);

    auto rev = stored("dev-r")->entity.revision;
    // An unknown reward type is answered with 0 and credits nothing, but it still saves the
    // profile, so the revision rises by one.
    auto other = call(c, "RewardAddFacet", "AddReward", Json{{"rewardType", "gems"}, {"rewardCount", 5}});
    ASSERT_TRUE(other.ok());
    EXPECT_EQ((*other)["response"], 0);
    EXPECT_EQ((*other)["player"]["premiumMoney"], 5);
    EXPECT_EQ(stored("dev-r")->entity.revision, rev + 1) << "the unchanged profile is saved";

    auto negative = call(c, "RewardAddFacet", "AddReward", Json{{"rewardType", "silverCoin"}, {"rewardCount", -50}});
    ASSERT_FALSE(negative.ok());
    EXPECT_EQ(negative.error().kind, BackendError::Kind::Refused);
    // Silver is still 0 here because the negative reward was refused. Adding 1000 to 2147483000
    // would give 2147484000, above the int limit of 2147483647.
    give(c, "silverCoin", 2147483000);
    auto overflow = call(c, "RewardAddFacet", "AddReward", Json{{"rewardType", "silverCoin"}, {"rewardCount", 1000}});
    ASSERT_FALSE(overflow.ok());
    // The refused reward must leave the full earlier balance, neither wrapped round nor cut to the
    // limit.
    EXPECT_EQ(stored("dev-r")->inGameMoney, 2147483000);
}

// A save replaces rank, experience, silver coins and the totals with the values sent, and puts the
// season rank in the current season's entry. The seven premium coins are there to show that the
// save leaves that balance alone.
TEST_P(ProfileOperationsTest, SaveStoresProgressAndTheCurrentSeasonRank) {
    TestClient c = signedIn("dev-s", "Saver");
    give(c, "premiumCoin", 7);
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

// The season moves on while the player stays logged in, so the profile is still in season 2 when
// the save arrives. The sent rank of 9 goes into neither season, but the other progress is stored.
// Only a later login moves the player to season 3.
TEST_P(ProfileOperationsTest, SaveDuringANewSeasonLeavesTheSeasonEntries) {
    setSeason(2);
    TestClient c = signedIn("dev-ns", "Late");
    setSeason(3);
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

}  // namespace
}  // namespace dv::testing
