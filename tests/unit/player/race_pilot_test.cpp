// The race autopilot drives a runner over the course of data/course through the player's own
// input only. Over a handful of seeds, the steering pilot takes boxes, fires its skills and its
// ultimate, and runs into fewer obstacles than the same pilot with steering off.
#include <gtest/gtest.h>

#include "game/client/race_pilot.h"
#include "race_fixture.h"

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

}  // namespace
}  // namespace dv::testing
