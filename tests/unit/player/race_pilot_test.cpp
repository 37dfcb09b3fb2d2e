// The race autopilot drives a runner over the course of data/course through the player's own
// input only. Over a handful of seeds, the steering pilot takes boxes, fires its skills and its
// ultimate, and runs into fewer obstacles than the same pilot with steering off; a bolt's warning
// has it raise the shield in time.
#include <gtest/gtest.h>

#include "game/client/race_pilot.h"
#include "game/containers/effects_container.h"
#include "race_fixture.h"
#include "unit/player/combat/combat_fixture.h"

namespace dv::testing {
namespace {

constexpr double kRaceSeconds = 30;

struct PilotRun {
    game::RacePilot::Tally tally;
    std::vector<std::string> lines;
};

PilotRun race(std::uint64_t seed, bool steer) {
    RaceCluster cluster(seed);
    FixtureOptions options;
    options.course = true;
    options.seed = seed;
    RaceClient& ana = cluster.add("ana", options);
    cluster.spawnRunner(ana);
    cluster.spawnRunner(ana, 2);  // a rival to aim at
    game::RacePilot pilot(steer);
    for (double t = 0; t < kRaceSeconds; t += cluster.dt) {
        pilot.frame(*ana.world);
        cluster.step();
    }
    return {pilot.tally(), ana.lines};
}

TEST(RacePilot, SteersRoundObstaclesTakesBoxesAndFiresSkills) {
    for (std::uint64_t seed : {3u, 11u, 29u, 47u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PilotRun steered = race(seed, true);
        PilotRun straight = race(seed, false);
        std::printf("seed %llu: hits %d steered / %d straight, boxes %d, skills %d, ultimates %d, shields %d\n",
                    static_cast<unsigned long long>(seed), steered.tally.hits, straight.tally.hits,
                    steered.tally.boxes, steered.tally.skills, steered.tally.ultimates, steered.tally.shields);
        EXPECT_GT(steered.tally.boxes, 0);
        EXPECT_GT(steered.tally.skills, 0);
        EXPECT_GE(steered.tally.ultimates, 1);
        EXPECT_LT(steered.tally.hits, straight.tally.hits);
        bool told = false;
        for (auto& l : steered.lines) told = told || l.find("autopilot: box taken") != std::string::npos;
        EXPECT_TRUE(told) << "the log tells each box taken";
    }
}

// Bea's fireball (skill 2) is on its way to the pilot's runner: the warning circle comes up, the
// pilot presses the shield button once, and the bolt finds the runner shielded.
TEST(RacePilot, RaisesTheShieldWhenABoltWarns) {
    Combat game({"eva", "igor"});
    auto& ada = game.runner(0);
    auto& world = *game.client(0).world;
    ada.isDamageReceiveReady = true;
    game.run(1.0);  // the shield's first cooldown
    ASSERT_TRUE(ada.isDefenceReady);
    game::RacePilot pilot(false);  // buttons only: no swipe takes the runner out of the bolt's way
    game.runner(1).skillInventory = {2, 0};
    game.runner(1).StartCommonSkill();
    bool warned = false;
    for (double t = 0; t < 3; t += game.cluster.dt) {
        warned = warned || world.find(EffectsContainer::kDamageCircle);
        pilot.frame(world);
        game.cluster.step();
    }
    EXPECT_TRUE(warned);
    EXPECT_EQ(pilot.tally().shields, 1);
    EXPECT_FALSE(Player_Controller::isHitState(ada.player_State)) << "the shield took the bolt";
    auto* blocked = messages(game.client(0)).last(game::CombatMessages::Message::Kind::Action);
    ASSERT_NE(blocked, nullptr);
    EXPECT_EQ(blocked->type, static_cast<int>(ActionType::GotShieldHit));
    EXPECT_TRUE(game.client(0).saw("autopilot: shield raised against a bolt"));
}

}  // namespace
}  // namespace dv::testing
