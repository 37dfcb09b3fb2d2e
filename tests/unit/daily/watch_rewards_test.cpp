// Watch-and-earn over the ad stand-in and the in-process backend: a chain of four rewards a
// network date, each taken only when the server granted it.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "game/containers/game_texts.h"
#include "game/manager/task_hooks.h"
#include "services/ads/ad_stand_in.h"
#include "unit/daily/daily_fixture.h"

namespace dv::testing {
namespace {

using services::AdKind;

// Holds references only, so the fixture has to outlive it; each test declares f first for that
// reason.
struct Watched {
    DailyFixture& f;
    WatchRewardManager& m;
    // Presses reward i's button and plays the ad to its end (or skips it).
    void watch(int i, bool complete = true) {
        // The press has to put a rewarded ad on screen at once, as no time runs before the check.
        // A failed ASSERT leaves only this helper, and the calling test goes on.
        m.StartRewardedAd(i);
        auto& ads = f.w().system<services::AdStandIn>();
        ASSERT_EQ(ads.showing(), AdKind::Rewarded) << "reward " << i;
        complete ? ads.complete() : ads.skip();
        f.c.run(0.1);
        // An ad that has ended is used up. Without this load the next call's StartRewardedAd would
        // find nothing ready and its ASSERT would fail.
        ads.load(AdKind::Rewarded);  // the next one loads, as the client's listener asks
        f.c.run(0.1);
    }
    std::vector<bool> open() {
        std::vector<bool> out;
        for (int i = 0; i < 4; ++i) out.push_back(f.open(m, i));
        return out;
    }
};

// Two rewards are taken in order, so the flags move from the first open to only the third open.
// The coin check adds both counts to the balance read beforehand, whatever that balance was.
TEST(WatchRewards, TheChainOpensOneAtATimeAndANewDateResetsIt) {
    DailyFixture f;
    Watched w{f, f.watch()};
    EXPECT_EQ(w.open(), (std::vector<bool>{true, false, false, false})) << "fresh install";
    const int before = f.serverCoins();
    w.watch(0);
    w.watch(1);
    EXPECT_EQ(w.open(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(f.serverCoins(), before + w.m.rewards[0].rewardCount + w.m.rewards[1].rewardCount);
    // The date is saved as day, month and year run together: 20-12-2026 becomes 20122026. 1
    // January 2027 would give 1012027, a smaller number, so these values do not sort by date.
    EXPECT_EQ(f.w().prefs().getInt("lastRewardDate"), 20122026);

    f.setDate("21-12-2026");
    w.m.CheckDate();
    EXPECT_TRUE(f.open(w.m, 0));
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f.w().prefs().getInt("reward" + std::to_string(i)), 0) << i;
}

TEST(WatchRewards, ASkippedOrUnansweredRewardStaysOpenWithTheFailedText) {
    struct Case {
        const char* what;
        bool complete;
        bool serverFails;
    };
    // The two cases break the chain at different points: the ad never finishes, or it finishes and
    // the grant call fails. Both must leave the reward open, its saved flag at 0 and the balance
    // unchanged.
    const Case cases[] = {{"skipped", false, false}, {"server failed", true, true}};
    for (const auto& c : cases) {
        DailyFixture f;
        Watched w{f, f.watch()};
        const int before = f.serverCoins();
        // Must be set before the ad is watched, because the grant call goes out while watch() runs
        // the world.
        if (c.serverFails) f.c.backend->failNext("RewardAddFacet/AddReward");
        w.watch(0, c.complete);
        EXPECT_TRUE(f.open(w.m, 0)) << c.what;
        EXPECT_EQ(f.w().prefs().getInt("reward0"), 0) << c.what;
        EXPECT_EQ(f.serverCoins(), before) << c.what;
        auto failed = f.w().system<game::GameTexts>().text("StoreMessages", "rewardFailed", "ENG");
        EXPECT_EQ(w.m.infoWindow->gameObject().getComponentInChildren<engine::Text>()->text,
                  std::string(*failed))
            << c.what;
    }
}

TEST(WatchRewards, ACompletedAdWithNothingPendingGrantsNothing) {
    DailyFixture f;
    auto& m = f.watch();
    // Called with no StartRewardedAd before it, so no reward is waiting. Counting backend calls is
    // stricter than comparing coins, which a refused call would also leave alone.
    m.GetReward();
    f.c.run(0.1);
    EXPECT_EQ(f.c.backend->calls("RewardAddFacet/AddReward"), 0);
}

TEST(WatchRewards, SpanishTextsReadTheCountAndTheCoinName) {
    DailyFixture f;
    // Stored before watch() builds the manager, since the test does nothing afterwards that would
    // rewrite the descriptions.
    f.w().prefs().setString("Language", "SPA");
    auto& m = f.watch();
    auto& texts = f.w().system<game::GameTexts>();
    for (std::size_t i = 0; i < m.rewards.size(); ++i)
        EXPECT_EQ(m.rewardDescs[i]->text,
                  std::to_string(m.rewards[i].rewardCount) + " " +
                      std::string(*texts.text("StoreMessages", m.rewards[i].rewardType, "SPA")));
}

// The client's --ads setting: the stand-in ends each ad it shows by itself, a rewarded one paying
// (complete) or failing (skip) as the viewer's press would, and the results screen's
// interstitial after a race goes the same way.
TEST(WatchRewards, TheAdSettingEndsEveryAdWithoutAPress) {
    struct Case {
        services::AdOutcome outcome;
        bool paid;
        services::AdEvent ends;
    };
    const Case cases[] = {{services::AdOutcome::Complete, true, services::AdEvent::Completed},
                          {services::AdOutcome::Skip, false, services::AdEvent::Skipped}};
    for (const auto& c : cases) {
        DailyFixture f;
        auto& m = f.watch();
        auto& ads = f.w().system<services::AdStandIn>();
        // Chosen before the ad is shown; from here the test never calls complete() or skip()
        // itself.
        ads.setOutcome(c.outcome);
        const int before = f.serverCoins();
        m.StartRewardedAd(0);
        EXPECT_EQ(ads.showing(), AdKind::Rewarded) << "shown first, ended at the next tick";
        f.c.run(0.2);
        EXPECT_FALSE(ads.showing());
        EXPECT_EQ(f.serverCoins(), before + (c.paid ? m.rewards[0].rewardCount : 0)) << c.paid;
        // A paid ad closes reward 0 and opens reward 1; a skipped one leaves both as they were.
        EXPECT_EQ(f.open(m, 0), !c.paid);
        EXPECT_EQ(f.open(m, 1), c.paid) << "the chain moves on only for a paid reward";

        game::RequestInterstitial(f.w());
        EXPECT_EQ(ads.showing(), AdKind::Interstitial) << "the race's request reaches the stand-in";
        f.c.run(0.1);
        // Guards the back() calls below, which need at least one event.
        ASSERT_FALSE(ads.events().empty());
        EXPECT_EQ(ads.events().back().kind, AdKind::Interstitial);
        EXPECT_EQ(ads.events().back().event, c.ends);
    }
}

TEST(WatchRewards, NoAdReadyShowsNothingThenTheLoadedOneShows) {
    DailyFixture f;
    auto& m = f.watch();
    auto& ads = f.w().system<services::AdStandIn>();
    m.StartRewardedAd(0);
    // Skipping uses up the loaded ad, which gives the state this test needs. The second press then
    // shows nothing, and the third works once the load has had time to finish.
    ads.skip();
    f.c.run(0.1);
    ASSERT_FALSE(ads.isReady(AdKind::Rewarded));
    m.StartRewardedAd(0);
    EXPECT_FALSE(ads.showing()) << "nothing ready: it only asks for a load";
    f.c.run(0.1);
    m.StartRewardedAd(0);
    EXPECT_EQ(ads.showing(), AdKind::Rewarded);
}

}  // namespace
}  // namespace dv::testing
