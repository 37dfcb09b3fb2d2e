// Journey 6: one autopilot client plays 20 races in a row against bots in one process. Its peak
// memory after race 2 and after race 20 goes into the test's output (the goal on it lives with
// the benchmarks); no process logs an error; the stored wins and experience add up race by race.
#include <fstream>

#include "integration/journeys/journey.h"

namespace dv::testing {
namespace {

// The process's peak resident set so far (VmHWM), in kB; 0 once it is gone.
long peakRssKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
    return 0;
}

std::vector<std::string> errorLines(const std::string& log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("[error]", 0) == 0) out.push_back(line);
    return out;
}

TEST_F(Journey, TwentyRacesInARowKeepMemoryFlatAndEveryRaceIsCounted) {
    constexpr int kRaces = 20;
    ASSERT_TRUE(startServer());
    auto& runner = startClient(
        0, 777, {"--until", "races-done", "--races", std::to_string(kRaces), "--bot-countdown", "3"});
    long afterSecond = 0, afterLast = 0;
    auto deadline = std::chrono::steady_clock::now() + 15min;
    while (!runner.wait(50ms) && std::chrono::steady_clock::now() < deadline) {
        auto done = raceSummaries(runner).size();
        if (done >= 2 && !afterSecond) afterSecond = peakRssKb(runner.pid());
        if (done >= static_cast<std::size_t>(kRaces) && !afterLast) afterLast = peakRssKb(runner.pid());
    }
    ASSERT_EQ(runner.wait(1s), 0);
    ASSERT_GT(afterSecond, 0);
    ASSERT_GT(afterLast, 0);
    std::printf("peak RSS after race 2: %ld kB; after race %d: %ld kB (%+.1f %%)\n", afterSecond, kRaces,
                afterLast,
                100.0 * static_cast<double>(afterLast - afterSecond) / static_cast<double>(afterSecond));
    RecordProperty("peak_rss_kb_after_race_2", std::to_string(afterSecond));
    RecordProperty("peak_rss_kb_after_race_20", std::to_string(afterLast));

    auto races = raceSummaries(runner);
    ASSERT_EQ(races.size(), static_cast<std::size_t>(kRaces));
    EXPECT_EQ(runner.captures(R"(autopilot: pressing play in the menu \(race (\d+) of)").size(),
              static_cast<std::size_t>(kRaces));
    EXPECT_EQ(errorLines(runner.log()), std::vector<std::string>{});
    EXPECT_EQ(errorLines(server->stderrText()), std::vector<std::string>{});

    auto expected = progressFromLog(runner);
    auto profile = stored(0);
    ASSERT_TRUE(profile);
    EXPECT_EQ(counter(*profile, "total_wins"), expected.wins);
    EXPECT_EQ(profile->playerRank, expected.rank);
    EXPECT_EQ(profile->playerExperience, expected.experience);
    EXPECT_EQ(profile->inGameMoney, expected.coins);
}

}  // namespace
}  // namespace dv::testing
