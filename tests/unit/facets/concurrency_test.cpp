// Calls of one player that overlap in time, on real threads, over both engines: a buy the
// balance covers once succeeds once, and no save or reward is lost.
#include <thread>
#include <vector>

#include "unit/facets/backend_fixture.h"

namespace dv::testing {
namespace {

class ConcurrencyTest : public BackendTest {};
// Every test below runs once on Sqlite and once on Postgres, each run on the store that SetUp()
// makes for it.
DV_INSTANTIATE_ENGINES(ConcurrencyTest);

TEST_P(ConcurrencyTest, TwoBuysTheBalanceCoversOnceGiveExactlyOneOk) {
    // Equal prices make the outcome independent of the winner: whichever buy comes first, 1000 -
    // 600 leaves 400, too little for the other.
    setPrice("skin", "lily_1", "normal", 600);
    setPrice("skin", "mary_1", "normal", 600);
    // A new id each round means a full balance and no skins left over from the round before.
    for (int round = 0; round < 4; ++round) {
        std::string id = "racer-" + std::to_string(round);
        TestClient owner = signedIn(id, id);
        give(owner, "silverCoin", 1000);
        // Sized before the threads start, and each thread writes only its own slot, so no lock is
        // needed; the slots are read after the joins.
        std::vector<Json> answers(2);
        std::vector<std::thread> threads;
        const char* items[] = {"lily_1", "mary_1"};
        for (int i = 0; i < 2; ++i)
            threads.emplace_back([&, i] {
                // A copy per thread, because call() writes playerKey back into its client when an
                // operation logs in.
                TestClient same = owner;  // the same player on two connections
                auto r = call(same, "BuyFacet", "BuyPremium",
                              Json{{"buyType", "normal"}, {"itemType", "skin"}, {"itemName", items[i]}});
                // A failed call is stored as text, which equals neither 0 nor 1, so it lowers the
                // counts below and shows up in the printed answers.
                answers[i] = r ? (*r)["response"] : Json("failed: " + r.error().message);
            });
        for (auto& t : threads) t.join();
        int ok = 0, insufficient = 0;
        for (const auto& a : answers) {
            ok += a == 0;
            insufficient += a == 1;
        }
        EXPECT_EQ(ok, 1) << answers[0].dump() << " " << answers[1].dump();
        EXPECT_EQ(insufficient, 1);
        auto p = stored(id);
        EXPECT_EQ(p->inGameMoney, 400);
        // Either skin may be the one bought, so the sum is checked, not a particular name.
        EXPECT_EQ(p->obtainedSkins.count("lily_1") + p->obtainedSkins.count("mary_1"), 1u);
    }
}

TEST_P(ConcurrencyTest, ConcurrentRewardsAndSavesLoseNoUpdate) {
    TestClient owner = signedIn("busy", "Busy");
    // The rewarding threads ask again and again for two ads that stand in no other table (two
    // threads for each): the date pays each once.
    const std::pair<const char*, int> ads[] = {{"silverCoin", 100}, {"premiumCoin", 2}, {"silverCoin", 100}, {"premiumCoin", 2}};
    // Threads 0 to 3 ask for rewards and threads 4 and 5 save: 4 * 15 = 60 reward calls beside 2 *
    // 15 = 30 saves.
    constexpr int kSavers = 2, kEach = 15;
    std::vector<std::thread> threads;
    std::atomic<int> failures{0}, refusedRewards{0};
    for (int t = 0; t < 4 + kSavers; ++t)
        threads.emplace_back([&, t] {
            TestClient same = owner;
            for (int i = 0; i < kEach; ++i) {
                contract::BackendResult<Json> r = Json();
                if (t >= 4) {
                    // A total of 0 credits no silver, so saves and rewards touch different fields.
                    r = call(same, "SavePlayerFacet", "SavePlayer",
                             Json{{"playerSaveData",
                                   {{"rank", 3}, {"experience", i}, {"seasonRank", 2}, {"inGameMn", 0},
                                    {"playerInfo", {{"totalWins", i}, {"totalFainted", 0}, {"totalSpecial", 0}}}}}});
                } else {
                    r = call(same, "RewardAddFacet", "AddReward",
                             Json{{"rewardType", ads[t].first}, {"rewardCount", ads[t].second}});
                    // A refusal is the expected answer to a repeated reward, so it is counted
                    // apart; any other error falls through to failures.
                    if (!r && r.error().kind == contract::BackendError::Kind::Refused) {
                        ++refusedRewards;
                        continue;
                    }
                }
                if (!r) ++failures;
            }
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(failures.load(), 0);
    // Of the 60 reward calls one per ad is paid, which leaves 58 refused.
    EXPECT_EQ(refusedRewards.load(), 4 * kEach - 2);
    // The revision expected at the end is 1 + 30 + 2 = 33, so a refused reward must not raise it.
    auto p = stored("busy");
    EXPECT_EQ(p->premiumMoney, 2) << "every reward counted once";
    EXPECT_EQ(p->inGameMoney, 100);
    // Both savers send rank 3, so this holds whichever save lands last; experience and totalWins
    // vary with the order and are not checked.
    EXPECT_EQ(p->playerRank, 3);
    // One revision per save and per paid reward, plus the Register.
    EXPECT_EQ(p->entity.revision, 1 + kSavers * kEach + 2);
}

TEST_P(ConcurrencyTest, TwentyClaimsOfOneCalendarRowCreditItOnce) {
    TestClient owner = signedIn("eager", "Eager");
    constexpr int kClaims = 20;
    std::vector<std::thread> threads;
    std::atomic<int> ok{0}, refused{0};
    for (int i = 0; i < kClaims; ++i)
        threads.emplace_back([&] {
            TestClient same = owner;
            auto r = call(same, "RewardAddFacet", "AddReward", Json{{"rewardType", "silverCoin"}, {"rewardCount", 125}});
            // An error of another kind enters neither counter, so refused would then fall short of
            // 19.
            if (r) ++ok;
            else if (r.error().kind == contract::BackendError::Kind::Refused) ++refused;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(ok.load(), 1);
    EXPECT_EQ(refused.load(), kClaims - 1);
    // A second credit would show as 250.
    EXPECT_EQ(stored("eager")->inGameMoney, 125);
}

TEST_P(ConcurrencyTest, SimultaneousFirstRegistersCreateOneProfile) {
    std::vector<std::thread> threads;
    std::vector<Json> codes(4);
    for (int i = 0; i < 4; ++i)
        threads.emplace_back([&, i] {
            // Built by hand because signedIn() would already have registered the player; all four
            // threads start with no player key.
            TestClient c{std::nullopt, "twin"};
            auto r = call(c, "LoginFacet", "Register", registerArgs("twin", "Twin"));
            codes[i] = r ? (*r)["loginResponse"] : Json(r.error().message);
        });
    for (auto& t : threads) t.join();
    int created = 0, loggedIn = 0;
    for (const auto& c : codes) {
        // Code 0 is a newly created profile and 3 a login to an existing one; an error message
        // matches neither.
        created += c == 0;
        loggedIn += c == 3;
    }
    EXPECT_EQ(created, 1);
    EXPECT_EQ(loggedIn, 3);
    auto tx = store().begin(server::store::TxMode::Read);
    // The limit of 10 leaves room for duplicates to appear; a limit of 1 would hide a second
    // profile.
    auto all = server::store::runQueryText(**tx, "FOR e IN e_PlayerProfile FILTER e.id == @id RETURN e.id", {{"id", "twin"}}, 10);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(all->size(), 1u);
}

}  // namespace
}  // namespace dv::testing
