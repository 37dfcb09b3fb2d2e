// Journey 5: leaving and losing. A client process killed mid-race: the others finish and the
// relay frees the room.
#include <set>

#include "integration/journeys/journey.h"

namespace dv::testing {
namespace {

TEST_F(Journey, AClientKilledMidRaceLeavesTheOthersToFinishAndTheRoomIsFreed) {
    ASSERT_TRUE(startServer());
    auto all = threeInOneRoom(41);
    ASSERT_EQ(all.size(), 3u);
    auto& first = *all[0];
    auto& second = *all[1];
    auto& doomed = *all[2];
    ASSERT_TRUE(waitUntil([&] { return loggedAfter(doomed, "menu: race search started", "client: event race-start"); },
                          120s));
    std::this_thread::sleep_for(1s);  // well into the race
    doomed.kill();
    const auto doomedName = doomed.captures(R"(autopilot: nickname (\S+) accepted)");
    ASSERT_EQ(doomedName.size(), 1u);

    for (auto* c : {&first, &second}) {
        ASSERT_EQ(c->wait(300s), 0);
        EXPECT_TRUE(c->logged("match: Match starting (3 in the room)"));
        EXPECT_TRUE(c->logged("client: event finish"));
        ASSERT_EQ(raceSummaries(*c).size(), 1u);
        EXPECT_TRUE(c->logged("left the room")) << "the relay told the others";
        EXPECT_FALSE(c->logged(doomedName[0] + " (eva) takes place")) << "the killed runner never finishes";
        EXPECT_TRUE(c->logged("save: Player saved"));
    }
    auto serverLog = server->stderrText();
    std::smatch m;
    std::regex joined(doomedName[0] + R"( joined room (\S+) as actor)");
    ASSERT_TRUE(std::regex_search(serverLog, m, joined)) << "the killed client's room";
    const std::string room = m[1];
    EXPECT_TRUE(waitUntil([&] { return server->stderrText().find("room " + room + " closed") != std::string::npos; },
                          60s))
        << "the relay frees room " << room;
}

}  // namespace
}  // namespace dv::testing
