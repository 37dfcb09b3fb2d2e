/*
 * Reads the daily reward tables from disk and checks them before any caller sees them. Loading
 * gathers the file's bytes up to a size limit and passes them to the parser, which fills a local
 * set of tables and moves it to the caller only after the checks have passed. The two fixed-length
 * reward lists go through one description-driven reader, and the tasks reuse its reward check.
 * Failures end in one helper that sets the error text and returns false.
 */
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

// Can leave out half filled when it returns false, so callers pass a temporary entry and drop it
// on failure.
bool readReward(const Json& row, const char* typeKey, const char* countKey, bool tableCurrency,
                RewardEntry& out) {
    auto type = readText(row, typeKey);
    auto count = readInt32(row, countKey);
    if (!type || !count || *count <= 0) return false;
    // With tableCurrency set, "SilverCoin" becomes "silverCoin" and an unknown name becomes empty,
    // which the next check refuses. Without it the text must already be in the backend's spelling,
    // so "SilverCoin" fails there.
    out.rewardType = tableCurrency ? backendRewardType(*type) : *type;
    if (out.rewardType != "silverCoin" && out.rewardType != "premiumCoin") return false;
    out.rewardCount = *count;
    out.icon = readText(row, "rewardIcon").value_or("");
    return true;
}

// A list of rewards of a fixed length: its key, the names of its two fields, and whether its
// currency is written as the tables write it ("SilverCoin") or as the backend takes it.
struct RewardList {
    const char* key;
    std::size_t size;
    const char* typeKey;
    const char* countKey;
    bool tableCurrency;
    // Points at a vector of the tables being built, which must outlive this description.
    std::vector<RewardEntry>* out;
    const char* fault;
};

// The row count must match exactly, so 27 or 29 calendar rows fail alike. Rows are appended as
// they pass, so a failure midway leaves the earlier ones in the target vector.
bool readRewardList(const Json& root, const RewardList& list) {
    const auto rows = root.find(list.key);
    if (rows == root.end() || !rows->is_array() || rows->size() != list.size) return false;
    for (const auto& row : *rows) {
        RewardEntry e;
        if (!row.is_object() || !readReward(row, list.typeKey, list.countKey, list.tableCurrency, e))
            return false;
        list.out->push_back(std::move(e));
    }
    return true;
}

// Returns false so that a caller can report and leave in one statement.
bool fail(std::string& error, std::string what) {
    error = "daily.json: " + std::move(what);
    return false;
}

}  // namespace

bool parseRewardTables(std::string_view json, RewardTables& out, std::string& error) {
    // The last argument turns parse exceptions off: broken text yields a discarded value, which is
    // not an object and so fails the next check.
    auto root = Json::parse(json, nullptr, false);
    if (!root.is_object()) return fail(error, "not a JSON object");
    RewardTables t;

    const RewardList lists[] = {
        {"calendar", RewardTables::kCalendarRows, "dailyReward", "rewardAmount", true, &t.calendar,
         "calendar must hold 28 rows of dailyReward SilverCoin or PremiumCoin and a positive rewardAmount"},
        {"watchRewards", RewardTables::kWatchRewards, "rewardType", "rewardCount", false, &t.watchRewards,
         "watchRewards must hold 4 rewards of rewardType silverCoin or premiumCoin and a positive "
         "rewardCount"},
    };
    for (const auto& list : lists)
        if (!readRewardList(root, list)) return fail(error, list.fault);

    // A missing or mistyped count becomes 0 and is refused by the range check after the tasks are
    // read, since that check needs the final number of tasks.
    t.tasksToCreate = readInt32(root, "tasksToCreate").value_or(0);
    const auto tasks = root.find("tasks");
    if (tasks == root.end() || !tasks->is_array()) return fail(error, "tasks must be a list");
    for (const auto& row : *tasks) {
        TaskEntry e;
        auto name = row.is_object() ? readText(row, "taskName") : std::nullopt;
        auto metric = row.is_object() ? readText(row, "taskMetric") : std::nullopt;
        auto goal = row.is_object() ? readInt32(row, "goalAchivementCount") : std::nullopt;
        if (!name || !metric || !goal || *goal <= 0 ||
            !readReward(row, "taskReward", "rewardCount", true, e.reward))
            return fail(error,
                        "a task needs taskName, taskMetric, a positive goalAchivementCount, taskReward and "
                        "rewardCount");
        e.taskName = *name;
        e.taskMetric = *metric;
        e.goalAchivementCount = *goal;
        e.taskIcon = readText(row, "taskIcon").value_or("");
        t.tasks.push_back(std::move(e));
    }
    // The sign is tested first, because a negative count cast to size_t would become huge. With 5
    // tasks, counts 1 to 5 pass.
    if (t.tasksToCreate <= 0 || static_cast<std::size_t>(t.tasksToCreate) > t.tasks.size())
        return fail(error, "tasksToCreate must be between 1 and the number of tasks");

    // The chest is optional: without it, or without one of its fields, the values stay 0 and the
    // tables still load.
    if (const Json* chest = readObject(root, "chest")) {
        t.chest.hours = readInt32(*chest, "hours").value_or(0);
        t.chest.minutes = readInt32(*chest, "minutes").value_or(0);
        t.chest.seconds = readInt32(*chest, "seconds").value_or(0);
        t.chest.RewardToEarn = readInt32(*chest, "RewardToEarn").value_or(0);
    }
    // The caller's tables are replaced only here, so a failed parse leaves them as they were.
    out = std::move(t);
    return true;
}

bool loadRewardTables(const std::filesystem::path& dataDir, RewardTables& out, std::string& error) {
    std::ifstream in(dataDir / "daily.json", std::ios::binary);
    if (!in) return fail(error, "cannot be read");
    std::string text;
    char buffer[4096];
    // The last, shorter block makes read fail, yet its bytes still count: a file of 5000 bytes
    // arrives as 4096 and then 904, and the next pass gets 0 and stops.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in.gcount()));
        if (text.size() > RewardTables::kMaxFileBytes) return fail(error, "is too large");
    }
    return parseRewardTables(text, out, error);
}

}  // namespace dv::contract
