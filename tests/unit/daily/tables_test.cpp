// The reward tables of data/daily.json: the shipped file is complete, and a file that would let
// a table drift (a row short, an unknown currency, a free reward, too few tasks) is refused.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "contract/json.h"
#include "contract/reward_tables.h"

namespace dv::testing {
namespace {

using contract::Json;
using contract::RewardTables;

TEST(RewardTables, TheShippedFileIsComplete) {
    RewardTables t;
    std::string error;
    // Fatal, because the counts below say nothing about tables that did not load.
    ASSERT_TRUE(contract::loadRewardTables(DV_DATA_DIR, t, error)) << error;
    EXPECT_EQ(t.calendar.size(), 28u);
    EXPECT_EQ(t.watchRewards.size(), 4u);
    EXPECT_EQ(t.tasksToCreate, 3);
    EXPECT_GE(t.tasks.size(), 12u);
    std::set<std::string> metrics;
    for (const auto& task : t.tasks) metrics.insert(task.taskMetric);
    // The set drops repeats: the twelve or more tasks share nine different metrics.
    EXPECT_EQ(metrics.size(), 9u) << "every metric has a task";
}

TEST(RewardTables, AnIncompleteOrFreeTableIsRefused) {
    RewardTables shipped;
    std::string error;
    // The unchanged file must load first; otherwise the refusals below could come from a broken
    // file and not from the change under test.
    ASSERT_TRUE(contract::loadRewardTables(DV_DATA_DIR, shipped, error)) << error;
    Json base;
    {
        // The cases edit the file's JSON, because the parser under test takes text and not loaded
        // tables.
        std::ifstream in(std::string(DV_DATA_DIR) + "/daily.json");
        base = Json::parse(in);
    }
    struct Case {
        const char* what;
        void (*change)(Json&);
    };
    // Each case breaks one rule and leaves the rest as shipped, for example 27 calendar rows where
    // 28 are needed, or five ad rewards where four are.
    const Case cases[] = {
        {"a calendar row short", [](Json& j) { j["calendar"].erase(j["calendar"].size() - 1); }},
        {"an unknown currency", [](Json& j) { j["calendar"][3]["dailyReward"] = "Gems"; }},
        {"a reward of nothing", [](Json& j) { j["watchRewards"][0]["rewardCount"] = 0; }},
        {"a negative task reward", [](Json& j) { j["tasks"][0]["rewardCount"] = -5; }},
        {"more tasks a date than the catalogue", [](Json& j) { j["tasksToCreate"] = 99; }},
        {"a fifth ad reward", [](Json& j) { j["watchRewards"].push_back(j["watchRewards"][0]); }},
    };
    for (const auto& c : cases) {
        // A fresh copy for each case keeps one change from hiding behind an earlier one.
        Json j = base;
        c.change(j);
        RewardTables t;
        std::string why;
        EXPECT_FALSE(contract::parseRewardTables(j.dump(), t, why)) << c.what;
        // A refusal must also say why, not only return false.
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace
}  // namespace dv::testing
