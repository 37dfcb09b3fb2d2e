#pragma once
// What every journey shares: a scratch folder, a real dashvale-server on loopback, headless
// autopilot clients (each with its own profile folder and log), and on failure the last lines of
// every process's log so the test says what went wrong. Processes are stopped by their pids when
// the journey ends, however it ends.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "integration/backend/client_process.h"
#include "integration/backend/stored_profile.h"

namespace dv::testing {

using namespace std::chrono_literals;

// The last `count` lines of a log.
inline std::string lastLines(const std::string& text, std::size_t count) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::string out;
    for (std::size_t i = lines.size() > count ? lines.size() - count : 0; i < lines.size(); ++i)
        out += lines[i] + "\n";
    return out;
}

inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(20ms);
    }
    return done();
}

// Whether `later` was logged after `first` (the race's start after the menu, not the tutorial's).
inline bool loggedAfter(const ClientProcess& client, const std::string& first, const std::string& later) {
    auto text = client.log();
    auto at = text.find(first);
    return at != std::string::npos && text.find(later, at) != std::string::npos;
}

// One race's summary line of a client's log.
struct RaceSummary {
    int place = 0, score = 0, experience = 0, coins = 0;
};

inline std::vector<RaceSummary> raceSummaries(const ClientProcess& client) {
    std::vector<RaceSummary> out;
    for (auto& s :
         client.captures(R"(results: race over: (place \d, score \d+, experience \+\d+, coins \+\d+))")) {
        RaceSummary r;
        if (std::sscanf(s.c_str(), "place %d, score %d, experience +%d, coins +%d", &r.place, &r.score,
                        &r.experience, &r.coins) == 4)
            out.push_back(r);
    }
    return out;
}

// The rank and experience a client's log says its player holds after its races, starting from
// a new player's (rank 1, no experience): each race adds its experience, each rank line sets both.
struct Progress {
    int rank = 1, experience = 0, coins = 0, wins = 0;
};

inline Progress progressFromLog(const ClientProcess& client, Progress start = {}) {
    Progress p = start;
    std::regex race(R"(results: race over: place (\d), score \d+, experience \+(\d+), coins \+(\d+))");
    std::regex rank(R"(rank: rank (\d+) reached \(\d+ gained\), (-?\d+) experience left)");
    std::regex runnerPlace(R"(runner: place \d, score (\d+))");
    std::istringstream in(client.log());
    int pendingScore = -1;  // "runner: place" comes before the rank line, the summary after it
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_search(line, m, runnerPlace)) {
            pendingScore = std::stoi(m[1]);
            p.experience += pendingScore;
        } else if (std::regex_search(line, m, rank)) {
            p.rank = std::stoi(m[1]);
            p.experience = std::stoi(m[2]);
        } else if (std::regex_search(line, m, race)) {
            p.coins += std::stoi(m[3]);
            if (m[1] == "1") ++p.wins;
        }
    }
    return p;
}

class Journey : public ::testing::Test {
  protected:
    std::filesystem::path dir;
    std::unique_ptr<ServerProcess> server;
    std::vector<std::unique_ptr<ClientProcess>> clients;
    std::vector<std::string> serverLogs;  // of servers already stopped (a restart)

    void SetUp() override {
        char tmpl[] = "/tmp/dv-journey-XXXXXX";
        dir = ::mkdtemp(tmpl);
    }

    void TearDown() override {
        if (HasFailure()) {
            std::string account = "--- what each process logged last\n";
            for (std::size_t i = 0; i < clients.size(); ++i)
                account += "--- client " + std::to_string(i) + " (" + profileOf(i).string() + ")\n" +
                           lastLines(clients[i]->log(), 25);
            for (auto& text : serverLogs) account += "--- an earlier server\n" + lastLines(text, 25);
            if (server) account += "--- dashvale-server\n" + lastLines(server->stderrText(), 25);
            ADD_FAILURE() << account;
        }
        clients.clear();  // each stopped by its pid if it still runs
        server.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    // The server with its relay and chat; `extra` adds or overrides settings (a later --http
    // wins over the fixture's port 0). The clients race faster than real time, so a race may end
    // (and be paid) after a second.
    bool startServer(std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--data-dir", (dir / "data").string(), "--relay", "127.0.0.1:0", "--chat",
                                         "127.0.0.1:0", "--shortest-race-seconds", "1"};
        args.insert(args.end(), extra.begin(), extra.end());
        server = ServerProcess::start(args, dir);
        return server != nullptr;
    }

    std::filesystem::path profileOf(std::size_t index) const {
        return dir / ("profile-" + std::to_string(index));
    }

    // A headless autopilot client on profile `profile` (a number: the same number, the same
    // device) against the server; its log is the journey's.
    ClientProcess& startClient(int profile, std::uint64_t seed, const std::vector<std::string>& args) {
        std::vector<std::string> full = {"--headless",    "--autopilot",
                                         "--server",      "http://" + server->address(),
                                         "--profile",     profileOf(profile).string(),
                                         "--seed",        std::to_string(seed),
                                         "--max-seconds", "3000"};
        full.insert(full.end(), args.begin(), args.end());
        clients.push_back(std::make_unique<ClientProcess>(
            full, dir / ("client-" + std::to_string(clients.size()) + ".log")));
        return *clients.back();
    }

    // Three new players who sign up, play the tutorial and search from the menu for one race
    // each, back to the menu afterwards (where it is saved); the first makes the room and waits
    // for the other two (profiles 0, 1, 2; seeds firstSeed and the next two). Empty when the
    // first found no room in time.
    // `thirdExtra`: more settings of the third.
    std::vector<ClientProcess*> threeInOneRoom(std::uint64_t firstSeed,
                                               std::vector<std::string> thirdExtra = {}) {
        const std::vector<std::string> race = {"--until", "races-done",      "--races",
                                               "1",       "--bot-countdown", "600"};
        auto& first = startClient(0, firstSeed, race);
        if (!waitUntil([&] { return first.logged("match: Joined room"); }, 120s)) return {};
        auto& second = startClient(1, firstSeed + 1, race);
        thirdExtra.insert(thirdExtra.begin(), race.begin(), race.end());
        auto& third = startClient(2, firstSeed + 2, thirdExtra);
        return {&first, &second, &third};
    }

    std::optional<contract::PlayerProfile> stored(int profile) {
        return storedProfile(server->address(), profileOf(profile));
    }
};

// The counters of a stored profile, 0 when missing.
inline int counter(const contract::PlayerProfile& p, const std::string& key) {
    auto it = p.playerData.find(key);
    return it == p.playerData.end() ? 0 : it->second;
}

}  // namespace dv::testing
