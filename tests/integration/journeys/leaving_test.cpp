// Journey 5: leaving and losing. A player who leaves from the pause menu: the others race on and
// its runner vanishes from their screens at once. A client process killed mid-race: the others
// finish and the relay frees the room. The server restarting between two races: the client races
// on, signed in still; had its session been lost meanwhile, it goes through the login again. No
// progress is lost.
#include <sqlite3.h>

#include <algorithm>
#include <set>

#include "integration/journeys/journey.h"

namespace dv::testing {
namespace {

TEST_F(Journey, APlayerLeavingFromThePauseMenuVanishesAtOnceAndTheOthersRaceOn) {
    ASSERT_TRUE(startServer());
    auto all = threeInOneRoom(71, {"--leave-race-at", "5"});
    ASSERT_EQ(all.size(), 3u);
    auto& leaver = *all[2];
    for (auto* c : all) ASSERT_EQ(c->wait(300s), 0);
    EXPECT_TRUE(leaver.logged("pause: leaving the race for the menu"));
    EXPECT_TRUE(raceSummaries(leaver).empty()) << "it never finished";
    const auto leaverName = leaver.captures(R"(autopilot: nickname (\S+) accepted)");
    ASSERT_EQ(leaverName.size(), 1u);
    for (auto* c : {all[0], all[1]}) {
        // Its runner goes before the relay tells that its player left: the leave destroys it first.
        auto gone = c->captures(R"(net: view \d+ of actor (\d+) destroyed by its owner)");
        auto left = c->captures(R"(match: Player (\d+) left the room)");
        ASSERT_FALSE(left.empty());  // the leaver first; later the other one, back to its menu
        EXPECT_NE(std::find(gone.begin(), gone.end(), left[0]), gone.end())
            << "the runner of actor " << left[0];
        EXPECT_TRUE(loggedAfter(*c, "destroyed by its owner", "match: Player " + left[0] + " left the room"));
        EXPECT_TRUE(loggedAfter(*c, "left the room", "client: event finish")) << "it raced on";
        ASSERT_EQ(raceSummaries(*c).size(), 1u);
        EXPECT_FALSE(c->logged(leaverName[0] + " (eva) takes place"));
    }
}

TEST_F(Journey, AClientKilledMidRaceLeavesTheOthersToFinishAndTheRoomIsFreed) {
    ASSERT_TRUE(startServer());
    auto all = threeInOneRoom(41);
    ASSERT_EQ(all.size(), 3u);
    auto& first = *all[0];
    auto& second = *all[1];
    auto& doomed = *all[2];
    ASSERT_TRUE(waitUntil(
        [&] { return loggedAfter(doomed, "menu: race search started", "client: event race-start"); }, 120s));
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
    EXPECT_TRUE(waitUntil(
        [&] { return server->stderrText().find("room " + room + " closed") != std::string::npos; }, 60s))
        << "the relay frees room " << room;
}

// The server stops after the client's first race and starts again on the same data and
// addresses; `sessionsLost` also empties the sessions table meanwhile, as if the client's
// session had lapsed. The client races on either way and no progress is lost; only a lost
// session sends it through the login again.
class RestartJourney : public Journey {
protected:
    void restartBetweenRaces(bool sessionsLost);
};

void RestartJourney::restartBetweenRaces(bool sessionsLost) {
    ASSERT_TRUE(startServer());
    auto& player = startClient(0, 51, {"--until", "races-done", "--races", "3", "--bot-countdown", "3"});
    ASSERT_TRUE(waitUntil([&] { return !raceSummaries(player).empty(); }, 120s));
    // The same addresses again: the client keeps the endpoints it fetched at its start.
    auto endpoints = player.captures(
        R"(client: backend http://(127\.0\.0\.1:\d+ relay 127\.0\.0\.1:\d+ chat 127\.0\.0\.1:\d+))");
    ASSERT_EQ(endpoints.size(), 1u);
    char http[64], relay[64], chat[64];
    ASSERT_EQ(std::sscanf(endpoints[0].c_str(), "%63s relay %63s chat %63s", http, relay, chat), 3);
    serverLogs.push_back(server->stderrText());
    server->stop();
    if (sessionsLost) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dir / "data" / "dashvale.db").c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, "DELETE FROM client_sessions", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
    std::this_thread::sleep_for(500ms);
    ASSERT_TRUE(startServer({"--http", http, "--relay", relay, "--chat", chat}));
    ASSERT_EQ(server->address(), http);

    ASSERT_EQ(player.wait(300s), 0);
    if (sessionsLost) {
        EXPECT_TRUE(loggedAfter(player, "results: race over",
                                "login: The backend no longer knows the player: logging in again"));
        EXPECT_TRUE(loggedAfter(player, "logging in again", "login: Logged in as a known player"));
    } else {
        EXPECT_FALSE(player.logged("The backend no longer knows the player")) << "its session outlived the restart";
    }
    auto races = raceSummaries(player);
    EXPECT_GE(races.size(), 2u) << "it raced again after the restart";
    auto expected = progressFromLog(player);
    auto profile = stored(0);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->playerExperience, expected.experience);
    EXPECT_EQ(profile->playerRank, expected.rank);
    EXPECT_EQ(profile->inGameMoney, expected.coins);
    EXPECT_EQ(counter(*profile, "total_wins"), expected.wins);
}

TEST_F(RestartJourney, AServerRestartBetweenRacesKeepsThePlayerSignedInAndLosesNothing) { restartBetweenRaces(false); }

TEST_F(RestartJourney, ASessionLostInARestartIsRecoveredThroughTheLoginAndLosesNothing) { restartBetweenRaces(true); }

}  // namespace
}  // namespace dv::testing
