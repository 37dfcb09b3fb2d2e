/*
 * Builds the records behind the daily calendar and tasks by joining two sources: DailyData's
 * tables give amounts, icons, types and goals, and the text tables give the wording in seven
 * languages. The wordings of one key are gathered into an array, then copied into a record's
 * language fields through a list of member pointers. The array and those lists must share one
 * language order, as position alone decides which field a text lands in.
 */
#include "game/daily/scene_records.h"

#include <array>

#include "engine/world.h"
#include "game/containers/game_texts.h"
#include "game/daily/daily_data.h"

namespace dv::game {

namespace {
// The seven texts of `key` in `table`, in the order TR ... PT (empty where missing).
std::array<std::string, 7> sevenTexts(engine::World& world, const char* table, const std::string& key) {
    std::array<std::string, 7> out;
    auto& texts = world.system<GameTexts>();
    // A missing text leaves its element empty, so a gap in the table shifts no other language.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (auto t = texts.text(table, key, TextTables::kLanguages[i])) out[i] = std::string(*t);
    return out;
}

// Position i of `fields` receives position i of `texts`. N is the length of the pointer list and
// must not exceed seven.
template <typename Record, std::size_t N>
void fill(Record& record, std::string Record::*const (&fields)[N], const std::array<std::string, 7>& texts) {
    for (std::size_t i = 0; i < N; ++i) record.*fields[i] = texts[i];
}

// Reverses taskMetricName by trying the values from 0 to FinishMinimum2nd. A metric numbered above
// that one would not be found, and an unmatched name falls back to SkillUsed.
TaskMetric metricOf(const std::string& name) {
    for (int m = 0; m <= static_cast<int>(TaskMetric::FinishMinimum2nd); ++m)
        if (taskMetricName(static_cast<TaskMetric>(m)) == name) return static_cast<TaskMetric>(m);
    return TaskMetric::SkillUsed;
}
}  // namespace

std::vector<DailyRewardData> dailyRewardRows(engine::World& world) {
    using T = DailyRewards::TranslateData;
    // These lists must keep the order of TextTables::kLanguages; two swapped entries would swap
    // two languages on screen.
    static std::string T::*const available[] = {&T::availableTR,  &T::availableENG, &T::availableFR,
                                                &T::availableGER, &T::availableITA, &T::availableSPA,
                                                &T::availablePT};
    static std::string T::*const claimed[] = {&T::claimedTR,  &T::claimedENG, &T::claimedFR, &T::claimedGER,
                                              &T::claimedITA, &T::claimedSPA, &T::claimedPT};
    static std::string T::*const unavailable[] = {&T::unavailableTR,  &T::unavailableENG, &T::unavailableFR,
                                                  &T::unavailableGER, &T::unavailableITA, &T::unavailableSPA,
                                                  &T::unavailablePT};
    T texts;
    // The texts do not depend on the row, so they are read once and copied into each row below.
    fill(texts, available, sevenTexts(world, "DailyRewards", "available"));
    fill(texts, claimed, sevenTexts(world, "DailyRewards", "claimed"));
    fill(texts, unavailable, sevenTexts(world, "DailyRewards", "unavailable"));
    std::vector<DailyRewardData> rows;
    for (const auto& e : world.system<DailyData>().tables.calendar) {
        DailyRewardData row;
        row.rewardAmount = e.rewardCount;
        row.rewardIcon = e.icon;
        // Only the exact name premiumCoin gives premium coins; any other name counts as silver.
        row.dailyReward =
            e.rewardType == "premiumCoin" ? DailyRewardType::PremiumCoin : DailyRewardType::SilverCoin;
        row.translateData = texts;
        rows.push_back(std::move(row));
    }
    return rows;
}

DailyRewardContainer::Dates dailyRewardDates(engine::World& world) {
    using D = DailyRewardContainer::Dates;
    static std::string D::*const days[] = {&D::dayTR,  &D::dayENG, &D::dayFR, &D::dayGER,
                                           &D::dayITA, &D::daySPA, &D::dayPT};
    D dates;
    fill(dates, days, sevenTexts(world, "DailyRewards", "day"));
    return dates;
}

std::vector<TaskData> taskCatalogue(engine::World& world) {
    using T = DailyTasks::TranslateData;
    static std::string T::*const descriptions[] = {&T::descriptionTR,  &T::descriptionENG, &T::descriptionFR,
                                                   &T::descriptionGER, &T::descriptionITA, &T::descriptionSPA,
                                                   &T::descriptionPT};
    std::vector<TaskData> list;
    for (const auto& e : world.system<DailyData>().tables.tasks) {
        TaskData task;
        task.taskName = e.taskName;
        task.taskIcon = e.taskIcon;
        task.taskNumber = static_cast<int>(list.size());  // the position, as stored slots expect
        task.taskMetric = metricOf(e.taskMetric);
        task.taskReward =
            e.reward.rewardType == "premiumCoin" ? TaskReward::PremiumCoin : TaskReward::SilverCoin;
        task.rewardCount = e.reward.rewardCount;
        task.completionData.goalAchivementCount = static_cast<float>(e.goalAchivementCount);
        // The task's own name is its key in the text table, so a task renamed only in the data
        // ends up with empty descriptions.
        fill(task.descriptionData, descriptions, sevenTexts(world, "DailyTasks", e.taskName));
        list.push_back(std::move(task));
    }
    return list;
}

}  // namespace dv::game
