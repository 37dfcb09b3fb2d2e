// The race room with real programs: dashvale-server (backend, relay, chat on loopback) and
// headless dashvale clients started straight in the race scene. Each signs in and registers,
// fetches its relay ticket and searches a room; the test reads what each client logged.
#include <algorithm>
#include <gtest/gtest.h>
#include <spawn.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>

#include "integration/backend/server_process.h"

using namespace std::chrono_literals;

namespace {

std::filesystem::path clientBinary() {
    return std::filesystem::path(DV_BINARY_DIR) / "apps" / "dashvale" / "dashvale";
}

struct TempDir {
    std::filesystem::path path;
    TempDir() {
        char tmpl[] = "/tmp/dv-match-XXXXXX";
        path = ::mkdtemp(tmpl);
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// One headless client, its log in a file; stopped by its pid if still running at the end.
class ClientProcess {
  public:
    ClientProcess(const std::filesystem::path& dir, int port, int seed, std::vector<std::string> extra) {
        log_ = dir / ("client-" + std::to_string(seed) + ".log");
        std::vector<std::string> args = {clientBinary().string(),
                                         "--headless",
                                         "--server",
                                         "http://127.0.0.1:" + std::to_string(port),
                                         "--profile",
                                         (dir / ("profile-" + std::to_string(seed))).string(),
                                         "--autopilot",
                                         "--scene",
                                         "SampleScene1",
                                         "--until",
                                         "race-start",
                                         "--seed",
                                         std::to_string(seed),
                                         "--max-seconds",
                                         "900",
                                         "--data",
                                         DV_DATA_DIR};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("DV_LOG_LEVEL=", 0) != 0) envText.emplace_back(*e);
        envText.emplace_back("DV_LOG_LEVEL=info");
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~ClientProcess() {
        if (pid_ > 0 && !exit_) {
            ::kill(pid_, SIGKILL);
            dv::testing::detail::waitFor(pid_, 5s);
        }
    }
    bool started() const { return pid_ > 0; }
    std::string log() const { return dv::testing::detail::readAll(log_); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }
    // The exit code, waiting up to `timeout`; nullopt while it still runs.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        if (!exit_) exit_ = dv::testing::detail::waitFor(pid_, timeout);
        return exit_;
    }
    // Every capture of `pattern`'s first group, in log order.
    std::vector<std::string> captures(const std::string& pattern) const {
        std::vector<std::string> out;
        std::regex re(pattern);
        std::string text = log();
        for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it)
            out.push_back((*it)[1]);
        return out;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
    std::filesystem::path log_;
};

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

std::unique_ptr<dv::testing::ServerProcess> startServer(const TempDir& dir) {
    return dv::testing::ServerProcess::start(
        {"--data-dir", (dir.path / "data").string(), "--relay", "127.0.0.1:0", "--chat", "127.0.0.1:0"},
        dir.path);
}

const std::map<std::string, std::string> kStartX = {{"1", "0.65"}, {"2", "2.752"}, {"3", "4.85"}};

}  // namespace

TEST(RaceRoom, ThreeClientsMeetInOneRoomAndEachSpawnsAtItsPlace) {
    TempDir dir;
    auto server = startServer(dir);
    ASSERT_TRUE(server);
    // The first client waits long enough for the others (the countdown is the creator's alone).
    ClientProcess first(dir.path, server->port(), 1, {"--bot-countdown", "600"});
    ASSERT_TRUE(first.started());
    ASSERT_TRUE(waitUntil([&] { return first.logged("match: Joined room"); }, 30s)) << first.log();
    ClientProcess second(dir.path, server->port(), 2, {});
    ClientProcess third(dir.path, server->port(), 3, {});
    std::vector<ClientProcess*> clients = {&first, &second, &third};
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
    ClientProcess alone(dir.path, server->port(), 7, {});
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
    ClientProcess alone(dir.path, server->port(), 11, {"--until", "results", "--bot-countdown", "3"});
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
