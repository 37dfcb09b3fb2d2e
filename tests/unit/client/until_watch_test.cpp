// --until: an event, either of "A,B", or S game seconds after an event.
#include <gtest/gtest.h>

#include "engine/milestones.h"
#include "engine/world.h"
#include "game/client/client_options.h"
#include "game/client/until_watch.h"

namespace dv::game {
namespace {

TEST(UntilWatch, StopsAtAnEventOrSecondsAfterIt) {
    struct Case {
        const char* until;
        double announcedAt;  // "results" is announced at this game time
        double stopsAt;      // the first frame time (0.5 s frames) the run is done
    };
    const Case cases[] = {
        {"results", 2.0, 2.0},
        {"results+3", 2.0, 5.0},
        {"results+3,Menu", 2.0, 5.0},  // Menu never comes
        {"results+0.5", 1.0, 1.5},
    };
    for (const auto& k : cases) {
        engine::World w;
        auto& milestones = w.system<engine::Milestones>();
        UntilWatch watch(k.until);
        double stopped = -1;
        for (double t = 0; t <= 10 && stopped < 0; t += 0.5) {
            if (t == k.announcedAt) milestones.announce("results");
            if (watch.reached(milestones, t)) stopped = t;
        }
        EXPECT_DOUBLE_EQ(stopped, k.stopsAt) << k.until;
    }
}

TEST(UntilWatch, TheCommandLineRefusesAMalformedDelay) {
    for (const char* bad : {"results+", "results+x", "results+-1", "+3"}) {
        std::string error;
        EXPECT_FALSE(parseClientOptions({"--until", bad}, error)) << bad;
        EXPECT_NE(error.find("--until"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_TRUE(parseClientOptions({"--until", "results+2.5,Menu"}, error)) << error;
}

}  // namespace
}  // namespace dv::game
