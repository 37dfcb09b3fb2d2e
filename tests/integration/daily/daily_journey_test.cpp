// Two network dates of one player's daily activities against a real dashvale-server, headless on
// the autopilot: on each date a race against bots (so a task finishes), then the calendar's row
// of the day, a finished task and a watched ad collected through the menu. The test moves the
// server's date with its clock offset file; the stored profile grows by exactly the rewards
// collected, as data/daily.json prices them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "contract/reward_tables.h"
#include "integration/backend/client_process.h"
#include "integration/backend/server_process.h"
#include "integration/backend/stored_profile.h"

namespace dv::testing {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kFirstDate = 1907668800;  // 14-06-2030 12:00:00 UTC: far from midnight
constexpr std::int64_t kDay = 24 * 3600;
constexpr int kRaceTries = 4;  // races a date may take until one of its tasks is done

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

struct Coins {
    int silver = 0, premium = 0;
    bool operator==(const Coins&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Coins& c) {
    return out << c.silver << " silver, " << c.premium << " premium";
}
void add(Coins& to, const contract::RewardEntry& r) {
    (r.rewardType == "premiumCoin" ? to.premium : to.silver) += r.rewardCount;
}

class DailyJourney : public ::testing::Test {
  protected:
    void SetUp() override {
        scratch = fs::temp_directory_path() / ("dv-daily-" + std::to_string(::getpid()));
        fs::remove_all(scratch);
        fs::create_directories(scratch);
        std::string error;
        ASSERT_TRUE(contract::loadRewardTables(DV_DATA_DIR, tables, error)) << error;
        offsetFile = scratch / "clock-offset";
        setDate(kFirstDate);
        server = ServerProcess::start({"--data-dir", (scratch / "data").string(), "--relay", "127.0.0.1:0",
                                       "--chat", "127.0.0.1:0", "--clock-offset-file", offsetFile.string(),
                                       "--shortest-race-seconds", "1"},
                                      scratch);
        ASSERT_NE(server, nullptr);
    }
    void TearDown() override {
        if (server) server->stop();
        fs::remove_all(scratch);
    }

    // The server's clock reads `unixTime` now (and runs on from there).
    void setDate(std::int64_t unixTime) { std::ofstream(offsetFile) << unixTime - unixNow() << "\n"; }

    ClientRun client(std::vector<std::string> more) {
        std::vector<std::string> args = {"--headless",
                                         "--server",
                                         "http://" + server->address(),
                                         "--profile",
                                         (scratch / "player").string(),
                                         "--seed",
                                         "7",
                                         "--autopilot",
                                         "--bot-countdown",
                                         "1",
                                         "--max-seconds",
                                         "600"};
        args.insert(args.end(), more.begin(), more.end());
        return runClient(args, scratch, std::chrono::seconds(120));
    }
    // A race against bots to its results and the interstitial after them.
    ClientRun race() { return client({"--until", "results>ad-closed"}); }
    ClientRun errands(const std::vector<std::string>& names, std::vector<std::string> more = {}) {
        for (const auto& n : names) more.insert(more.end(), {"--errand", n});
        more.insert(more.end(), {"--until", "errands-done"});  // a failed errand quits: exit code 1
        return client(more);
    }

    Coins stored() {
        auto p = storedProfile(server->address(), scratch / "player");
        EXPECT_TRUE(p.has_value());
        return p ? Coins{p->inGameMoney, p->premiumMoney} : Coins{};
    }

    // What a run's log says it collected, priced by the tables; counts each kind in `got`.
    Coins collected(const ClientRun& run, std::map<std::string, int>& got, std::vector<int>& rows) {
        Coins sum;
        auto lines = [&](const std::string& pattern) {
            std::vector<int> out;
            std::regex re(pattern);
            for (std::sregex_iterator it(run.log.begin(), run.log.end(), re), end; it != end; ++it)
                out.push_back(std::stoi((*it)[1]));
            return out;
        };
        for (int r : lines("errand: collected calendar row (\\d+)")) {
            add(sum, tables.calendar.at(static_cast<size_t>(r)));
            ++got["calendar"];
            rows.push_back(r);
        }
        for (int t : lines("errand: collected task slot \\d+ \\(catalogue task (\\d+)\\)")) {
            add(sum, tables.tasks.at(static_cast<size_t>(t)).reward);
            ++got["task"];
        }
        for (int i : lines("errand: collected watched reward (\\d+)")) {
            add(sum, tables.watchRewards.at(static_cast<size_t>(i)));
            ++got["ad"];
        }
        return sum;
    }

    fs::path scratch, offsetFile;
    contract::RewardTables tables;
    std::unique_ptr<ServerProcess> server;
};

TEST_F(DailyJourney, EachDateACalendarRowATaskAndAnAdAreCreditedExactly) {
    std::vector<int> rows;
    for (int date = 0; date < 2; ++date) {
        SCOPED_TRACE("date " + std::to_string(date + 1));
        setDate(kFirstDate + date * kDay);
        std::map<std::string, int> got;

        bool taskDone = false;
        for (int tries = 0; tries < kRaceTries && !taskDone; ++tries) {
            auto run = race();  // the first one also takes the new player through the tutorial
            ASSERT_EQ(run.exitCode, 0) << run.log;
            EXPECT_TRUE(run.log.find("ads: interstitial ad completed") != std::string::npos) << run.log;
            Coins before = stored();
            if (tries == 0) {
                // A skipped ad pays nothing and leaves the reward open for the watch below.
                auto skipped = errands({"watch-ad:0"}, {"--ads", "skip"});
                EXPECT_EQ(skipped.exitCode, 1) << skipped.log;
                EXPECT_TRUE(skipped.log.find("ads: rewarded ad skipped") != std::string::npos) << skipped.log;
                EXPECT_EQ(stored(), before);
            }
            std::vector<std::string> todo = {"collect-task"};
            if (!got.count("calendar")) todo.insert(todo.begin(), {"collect-calendar", "watch-ad:0"});
            auto collect = errands(todo);
            Coins expect = before, credited = collected(collect, got, rows);
            expect.silver += credited.silver;
            expect.premium += credited.premium;
            EXPECT_EQ(stored(), expect) << collect.log;
            taskDone = collect.exitCode == 0;
            if (!taskDone) {
                ASSERT_TRUE(collect.log.find("nothing to collect") != std::string::npos) << collect.log;
            }
        }
        EXPECT_EQ(got, (std::map<std::string, int>{{"ad", 1}, {"calendar", 1}, {"task", 1}}));

        // The same date offers no second calendar row.
        Coins before = stored();
        auto again = errands({"collect-calendar"});
        EXPECT_EQ(again.exitCode, 1) << again.log;
        EXPECT_TRUE(again.log.find("nothing to collect") != std::string::npos) << again.log;
        EXPECT_EQ(stored(), before);
    }
    EXPECT_EQ(rows, (std::vector<int>{0, 1})) << "one row a date, in order";
}

}  // namespace
}  // namespace dv::testing
