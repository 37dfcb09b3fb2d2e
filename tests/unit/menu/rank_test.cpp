// RankManager as the race's finish reaches it (task_hooks' CalculateRank): ranks gained from the
// experience, what is left, the progress in 0.01 steps, one pop-up after 2 s and one LevelUp step.
#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/containers/player_container.h"
#include "game/manager/rank_manager.h"
#include "game/manager/task_hooks.h"

namespace dv::testing {
namespace {

// One world with the current player and a RankManager with the results' parts.
struct Ranks {
    // Sets the profile and hands the manager its parts before the first tick. Foundation 100 gives
    // the round needs of 140, 210 and 280 that the cases use.
    explicit Ranks(int rank, int experience, int foundation = 100) {
        auto& p = w.createObject("Player").addComponent<PlayerContainer>();
        p.playerProfile.playerRank = rank;
        p.playerProfile.playerExperience = experience;
        auto& popUp = w.createObject("LevelUpPopUp");
        auto& fade = popUp.addComponent<engine::FadeGroup>(0, false, false);
        manager = &w.createObject("RankManager").addComponent<RankManager>();
        manager->experienceFoundation = foundation;
        manager->levelUpPopUp = &fade;
        manager->levelUpRankText = &w.createObject("newRank").addComponent<engine::Text>();
        manager->rankProgressImage = &w.createObject("RankBar").addComponent<engine::Image>();
        manager->rankText = &w.createObject("RankText").addComponent<engine::Text>();
        w.tick(1.0 / 60);
    }
    // Adding 0.5 before the cast rounds to the nearest frame count, so 1.9 s is 114 frames even if
    // the product falls just below it.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) w.tick(1.0 / 60);
    }
    const contract::PlayerProfile& profile() { return PlayerContainer::Shared(w)->playerProfile; }
    engine::World w;
    // Points at a component of the world above, so it is valid only as long as this struct lives.
    RankManager* manager;
};

TEST(RankManager, TheFinishsExperienceBecomesRanksWithTheRestKept) {
    struct Case {
        int experience;
        int rank, left;
        float progress;
        int levelUps;
    };
    // Each rank-up takes the need of the current rank away: 500 − 140 = 360 reaches rank 2, 360 −
    // 210 = 150 reaches rank 3, and 150 ÷ 280 is cut to 0.53.
    const Case cases[] = {
        {300, 2, 160, 0.76f, 1},  // 140 from rank 1; 160 does not exceed 210
        {140, 1, 140, 1.0f, 0},   // exactly the need: no rank-up
        {141, 2, 1, 0.0f, 1},     // 1 × 100 ÷ 210 truncates to 0
        {500, 3, 150, 0.53f, 1},  // 140 and 210: two ranks, one task step
    };
    // CalculateRank changes the profile, so each case starts in a world of its own.
    for (const auto& k : cases) {
        Ranks r(1, k.experience);
        game::CalculateRank(r.w);
        EXPECT_EQ(r.profile().playerRank, k.rank) << k.experience;
        EXPECT_EQ(r.profile().playerExperience, k.left) << k.experience;
        // The computed progress and the bar's fill are compared apart, so a right value that never
        // reaches the image still fails.
        EXPECT_FLOAT_EQ(r.manager->CalculateRankProgress(), k.progress) << k.experience;
        EXPECT_FLOAT_EQ(r.manager->rankProgressImage->fillAmount(), k.progress) << k.experience;
        EXPECT_EQ(r.manager->rankText->text, std::to_string(k.rank)) << k.experience;
        // The LevelUp count goes up once for each finish that gains ranks, not once for each rank,
        // hence 1 for the two ranks of the 500 case.
        EXPECT_EQ(r.w.system<game::ManagerHooks>().count(TaskMetric::LevelUp), k.levelUps) << k.experience;
        if (k.levelUps) {
            EXPECT_EQ(r.manager->levelUpRankText->text, std::to_string(k.rank)) << k.experience;
        }
    }
}

// The need is 0.7 × foundation × (rank + 1), rounded up: foundation 101 at rank 1 gives 141.4, so
// 142, and foundation 7 gives 9.8, so 10.
TEST(RankManager, TheNeedIsSeventyPercentOfTheFoundationTimesTheNextRank) {
    struct Case {
        int foundation, rank, need;
    };
    const Case cases[] = {{100, 1, 140}, {100, 2, 210}, {100, 3, 280}, {101, 1, 142}, {7, 1, 10}};
    for (const auto& k : cases) {
        Ranks r(k.rank, 0, k.foundation);
        EXPECT_EQ(r.manager->experienceNeeded(k.rank), k.need) << k.foundation << " " << k.rank;
        EXPECT_FALSE(r.manager->IsAbleToLevelUp(0));
    }
    // The limit itself is not enough: with a need of 142, 142 points stay at rank 1 and 143 reach
    // rank 2.
    Ranks exact(1, 142, 101), over(1, 143, 101);
    game::CalculateRank(exact.w);
    game::CalculateRank(over.w);
    EXPECT_EQ(exact.profile().playerRank, 1);
    EXPECT_EQ(over.profile().playerRank, 2);
}

// The pop-up takes input straight after CalculateRank, while it is still invisible, and only its
// alpha waits.
TEST(RankManager, ThePopUpFadesInAfterTwoSecondsAndTakesPressesAtOnce) {
    Ranks r(1, 500);
    game::CalculateRank(r.w);
    auto& popUp = *r.manager->levelUpPopUp;
    EXPECT_TRUE(popUp.interactable && popUp.blocksInput);
    r.run(1.9);
    EXPECT_FLOAT_EQ(popUp.alpha(), 0.0f);
    // This brings the total to 2.6 s, by which the fade that starts after 2 s must have ended.
    r.run(0.7);
    EXPECT_FLOAT_EQ(popUp.alpha(), 1.0f);
}

// With foundation 0 the need is 0 at each rank, so any experience would exceed it again and again.
// The rank and the points must stay as they were, and the progress must be 0 although its divisor
// is.
TEST(RankManager, ANoughtFoundationGainsNoRanksInsteadOfClimbingForever) {
    Ranks r(1, 50, 0);
    game::CalculateRank(r.w);
    EXPECT_EQ(r.profile().playerRank, 1);
    EXPECT_EQ(r.profile().playerExperience, 50);
    EXPECT_FLOAT_EQ(r.manager->CalculateRankProgress(), 0.0f);
}

}  // namespace
}  // namespace dv::testing
