#include "contract/reward_tables.h"

#include <fstream>
#include <iterator>

#include "contract/json.h"

namespace dv::contract {

std::string backendRewardType(std::string_view currency) {
    if (currency == "SilverCoin") return "silverCoin";
    if (currency == "PremiumCoin") return "premiumCoin";
    return "";
}

namespace {

bool readReward(const Json& row, const char* typeKey, const char* countKey, bool tableCurrency, RewardEntry& out) {
    auto type = readText(row, typeKey);
    auto count = readInt32(row, countKey);
    if (!type || !count || *count <= 0) return false;
    out.rewardType = tableCurrency ? backendRewardType(*type) : *type;
    if (out.rewardType != "silverCoin" && out.rewardType != "premiumCoin") return false;
    out.rewardCount = *count;
    out.icon = readText(row, "rewardIcon").value_or("");
    return true;
}

bool fail(std::string& error, std::string what) {
    error = "daily.json: " + std::move(what);
    return false;
}

}  // namespace

bool parseRewardTables(std::string_view json, RewardTables& out, std::string& error) {
    auto root = Json::parse(json, nullptr, false);
    if (!root.is_object()) return fail(error, "not a JSON object");
    RewardTables t;

    const auto calendar = root.find("calendar");
    if (calendar == root.end() || !calendar->is_array() || calendar->size() != RewardTables::kCalendarRows)
        return fail(error, "calendar must hold 28 rows");
    for (const auto& row : *calendar) {
        RewardEntry e;
        if (!row.is_object() || !readReward(row, "dailyReward", "rewardAmount", true, e))
            return fail(error, "a calendar row needs dailyReward SilverCoin or PremiumCoin and a positive rewardAmount");
        t.calendar.push_back(std::move(e));
    }

    const auto ads = root.find("watchRewards");
    if (ads == root.end() || !ads->is_array() || ads->size() != RewardTables::kWatchRewards)
        return fail(error, "watchRewards must hold 4 rewards");
    for (const auto& row : *ads) {
        RewardEntry e;
        if (!row.is_object() || !readReward(row, "rewardType", "rewardCount", false, e))
            return fail(error, "a watch reward needs rewardType silverCoin or premiumCoin and a positive rewardCount");
        t.watchRewards.push_back(std::move(e));
    }

    t.tasksToCreate = readInt32(root, "tasksToCreate").value_or(0);
    const auto tasks = root.find("tasks");
    if (tasks == root.end() || !tasks->is_array()) return fail(error, "tasks must be a list");
    for (const auto& row : *tasks) {
        TaskEntry e;
        auto name = row.is_object() ? readText(row, "taskName") : std::nullopt;
        auto metric = row.is_object() ? readText(row, "taskMetric") : std::nullopt;
        auto goal = row.is_object() ? readInt32(row, "goalAchivementCount") : std::nullopt;
        if (!name || !metric || !goal || *goal <= 0 || !readReward(row, "taskReward", "rewardCount", true, e.reward))
            return fail(error, "a task needs taskName, taskMetric, a positive goalAchivementCount, taskReward and rewardCount");
        e.taskName = *name;
        e.taskMetric = *metric;
        e.goalAchivementCount = *goal;
        e.taskIcon = readText(row, "taskIcon").value_or("");
        t.tasks.push_back(std::move(e));
    }
    if (t.tasksToCreate <= 0 || static_cast<std::size_t>(t.tasksToCreate) > t.tasks.size())
        return fail(error, "tasksToCreate must be between 1 and the number of tasks");

    if (const Json* chest = readObject(root, "chest")) {
        t.chest.hours = readInt32(*chest, "hours").value_or(0);
        t.chest.minutes = readInt32(*chest, "minutes").value_or(0);
        t.chest.seconds = readInt32(*chest, "seconds").value_or(0);
        t.chest.RewardToEarn = readInt32(*chest, "RewardToEarn").value_or(0);
    }
    out = std::move(t);
    return true;
}

bool loadRewardTables(const std::filesystem::path& dataDir, RewardTables& out, std::string& error) {
    std::ifstream in(dataDir / "daily.json", std::ios::binary);
    if (!in) return fail(error, "cannot be read");
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > RewardTables::kMaxFileBytes) return fail(error, "is too large");
    }
    return parseRewardTables(text, out, error);
}

}  // namespace dv::contract
