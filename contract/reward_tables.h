#pragma once
// The daily activities' reward tables (data/daily.json): the 28 calendar rows, the task catalogue
// with the number of tasks a date draws, the four watch-an-ad rewards and the countdown chest.
// The client builds its calendar, tasks and ad rewards from them; the backend reads the same file
// to decide which AddReward amounts exist and how often a date allows them.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv::contract {

// One reward: the backend's currency name ("silverCoin" or "premiumCoin") and the coins.
struct RewardEntry {
    std::string rewardType;
    std::int32_t rewardCount = 0;
    std::string icon;  // sprite key
};

struct TaskEntry {
    std::string taskName;    // also the key of its descriptions in the DailyTasks text table
    std::string taskIcon;    // sprite key
    std::string taskMetric;  // "SkillUsed" ... "FinishMinimum2nd"
    RewardEntry reward;
    int goalAchivementCount = 1;
};

struct ChestEntry {
    int hours = 0, minutes = 0, seconds = 0;
    int RewardToEarn = 0;
};

struct RewardTables {
    static constexpr std::size_t kMaxFileBytes = 256 * 1024;
    static constexpr std::size_t kCalendarRows = 28;
    static constexpr std::size_t kWatchRewards = 4;

    std::vector<RewardEntry> calendar;
    int tasksToCreate = 3;
    std::vector<TaskEntry> tasks;
    std::vector<RewardEntry> watchRewards;
    ChestEntry chest;
};

// The currency name the backend takes for a table's "SilverCoin" / "PremiumCoin"; empty otherwise.
std::string backendRewardType(std::string_view currency);

// Reads the tables; false with `error` when the text is not a complete, consistent set (28 rows,
// four ad rewards, at least tasksToCreate tasks, positive amounts of the two currencies).
bool parseRewardTables(std::string_view json, RewardTables& out, std::string& error);
bool loadRewardTables(const std::filesystem::path& dataDir, RewardTables& out, std::string& error);

}  // namespace dv::contract
