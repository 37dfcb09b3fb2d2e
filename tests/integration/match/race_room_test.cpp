// The race room with real programs: dashvale-server (backend, relay, chat on loopback) and
// headless dashvale clients started straight in the race scene. Each signs in and registers,
// fetches its relay ticket and searches a room; the test reads what each client logged.
#include <algorithm>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "integration/backend/client_process.h"
#include "integration/backend/scratch.h"

using namespace std::chrono_literals;

namespace {

struct TempDir : dv::testing::ScratchDir {
    TempDir() : ScratchDir("dv-match") {}
};

// One headless client straight in the race scene on the autopilot, its log in the test's folder.
class RaceClient : public dv::testing::ClientProcess {
  public:
    RaceClient(const std::filesystem::path& dir, int port, int seed, const std::vector<std::string>& extra)
        : ClientProcess(args(dir, port, seed, extra), dir / ("client-" + std::to_string(seed) + ".log")) {}

  private:
    static std::vector<std::string> args(const std::filesystem::path& dir, int port, int seed,
                                         const std::vector<std::string>& extra) {
        std::vector<std::string> a = {"--headless", "--server", "http://127.0.0.1:" + std::to_string(port),
                                      "--profile", (dir / ("profile-" + std::to_string(seed))).string(),
                                      "--autopilot", "--scene", "SampleScene1", "--until", "race-start",
                                      "--seed", std::to_string(seed), "--max-seconds", "900"};
        a.insert(a.end(), extra.begin(), extra.end());
        return a;
    }
};

using dv::testing::waitUntil;

std::unique_ptr<dv::testing::ServerProcess> startServer(const TempDir& dir) {
    return dv::testing::ServerProcess::startSuite(dir.path);
}

const std::map<std::string, std::string> kStartX = {{"1", "0.65"}, {"2", "2.752"}, {"3", "4.85"}};

}  // namespace

TEST(RaceRoom, ThreeClientsMeetInOneRoomAndEachSpawnsAtItsPlace) {
    TempDir dir;
    auto server = startServer(dir);
    ASSERT_TRUE(server);
    // The first client waits long enough for the others (the countdown is the creator's alone).
    RaceClient first(dir.path, server->port(), 1, {"--bot-countdown", "600"});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitUntil([&] { return first.logged("match: Joined room"); }, 30s)) << first.log();
    RaceClient second(dir.path, server->port(), 2, {});
    RaceClient third(dir.path, server->port(), 3, {});
    std::vector<RaceClient*> clients = {&first, &second, &third};
    for (auto* c : clients) EXPECT_EQ(c->wait(60s), 0) << c->log();

    std::set<std::string> nicknames;
    for (auto* c : clients) {
        auto names = c->captures(R"((?:Registered|Logged in) as (\S+);)");
        ASSERT_EQ(names.size(), 1u) << c->log();
        nicknames.insert(names[0]);
        EXPECT_TRUE(c->logged("match: Joined room")) << c->log();
        EXPECT_TRUE(c->logged("match: Match starting (3 in the room)")) << c->log();
        EXPECT_TRUE(c->logged("client: event race-start")) << c->log();
        EXPECT_FALSE(c->logged("Bot spawned")) << c->log();
    }
    ASSERT_EQ(nicknames.size(), 3u);
    EXPECT_TRUE(first.logged("match: 3 players in the room: starting"))
        << "the master, who made the room, starts";
    EXPECT_FALSE(second.logged("players in the room: starting"));
    EXPECT_FALSE(third.logged("players in the room: starting"));

    // The same three identities in the same places on every client.
    auto intro = first.captures(R"(intro place (\d: \S+ as \S+ skin \d+))");
    ASSERT_EQ(intro.size(), 3u) << first.log();
    EXPECT_EQ(second.captures(R"(intro place (\d: \S+ as \S+ skin \d+))"), intro);
    EXPECT_EQ(third.captures(R"(intro place (\d: \S+ as \S+ skin \d+))"), intro);
    std::set<std::string> shown;
    for (auto& line : intro) shown.insert(line.substr(3, line.find(" as ") - 3));
    EXPECT_EQ(shown, nicknames);

    // Each runner at the start of its own place.
    std::set<std::string> places;
    for (auto* c : clients) {
        auto spawn = c->captures(R"(Local runner spawned in place (\d at \([^)]*\)))");
        ASSERT_EQ(spawn.size(), 1u) << c->log();
        std::string place = spawn[0].substr(0, 1);
        places.insert(place);
        EXPECT_EQ(spawn[0], place + " at (" + kStartX.at(place) + ", 0.072, -8.2)");
        // Its own identity is the one shown in that place of the intro.
        auto own = c->captures(R"((?:Registered|Logged in) as (\S+);)")[0];
        EXPECT_EQ(intro[std::stoi(place) - 1].rfind(place + ": " + own + " as ", 0), 0u)
            << intro[std::stoi(place) - 1];
    }
    EXPECT_EQ(places, (std::set<std::string>{"1", "2", "3"}));
}

TEST(RaceRoom, ALonePlayerGetsTwoBotsAfterTheCountdown) {
    TempDir dir;
    auto server = startServer(dir);
    ASSERT_TRUE(server);
    RaceClient alone(dir.path, server->port(), 7, {});
    ASSERT_TRUE(alone.started());
    ASSERT_EQ(alone.wait(60s), 0) << alone.log();
    EXPECT_EQ(alone.captures(R"(match: (Join attempt \d) failed)").size(), 3u);
    EXPECT_TRUE(alone.logged("match: No more players came: starting with bots"));
    EXPECT_EQ(alone.captures(R"(Bot for place (\d) announced)"), (std::vector<std::string>{"2", "3"}));
    EXPECT_EQ(alone.captures(R"(Bot spawned in place (\d at \([^)]*\)))"),
              (std::vector<std::string>{"2 at (2.752, 0.072, -8.2)", "3 at (4.85, 0.072, -8.2)"}));
    EXPECT_TRUE(alone.logged("Local runner spawned in place 1 at (0.65, 0.072, -8.2)"));
    EXPECT_TRUE(alone.logged("client: event race-start"));
}

TEST(RaceRoom, ALonePlayerRacesTwoBotsAndTheBossToTheResults) {
    TempDir dir;
    auto server = startServer(dir);
    ASSERT_TRUE(server);
    // The later --until wins over the one every client gets.
    RaceClient alone(dir.path, server->port(), 11, {"--until", "results", "--bot-countdown", "3"});
    ASSERT_TRUE(alone.started());
    ASSERT_EQ(alone.wait(180s), 0) << alone.log();
    // The places taken by the time the local runner's own is known (the autopilot steers, so it
    // may well finish first): 1, 2, ... in the order the server announced them.
    auto places = alone.captures(R"(results: .* takes place (\d))");
    ASSERT_FALSE(places.empty()) << alone.log();
    for (std::size_t i = 0; i < places.size(); ++i) EXPECT_EQ(places[i], std::to_string(i + 1)) << alone.log();
    EXPECT_TRUE(alone.logged("boss: The boss enters the course")) << alone.log();
    EXPECT_TRUE(alone.logged("client: event finish"));
    EXPECT_TRUE(alone.logged("client: event results"));
    // One summary line ends the race: the place, and the score earned as experience and half as coins.
    auto summary = alone.captures(R"(results: race over: (place \d, score \d+, experience \+\d+, coins \+\d+))");
    ASSERT_EQ(summary.size(), 1u) << alone.log();
    int place = 0, score = 0, experience = 0, coins = 0;
    ASSERT_EQ(std::sscanf(summary[0].c_str(), "place %d, score %d, experience +%d, coins +%d", &place, &score,
                          &experience, &coins),
              4);
    EXPECT_GE(place, 1);
    EXPECT_LE(place, 3);
    EXPECT_GE(score, 500) << "a podium place brings at least 500";
    EXPECT_EQ(experience, score);
    EXPECT_EQ(coins, score / 2);
}
