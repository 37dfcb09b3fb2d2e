// The daily tasks: drawn once a network date, advanced by the race's metric hooks, collected once
// through AddReward.
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/image.h"
#include "game/manager/task_hooks.h"
#include "unit/daily/daily_fixture.h"

namespace dv::testing {
namespace {

// Puts the catalogue entries `numbers` into today's slots, as stored.
void assign(DailyFixture& f, TaskManager& tasks, std::vector<int> numbers) {
    // Slot s lives under "task<s>" for the catalogue number and "task<s>_c" for the progress. The
    // collected mark "task<s>_t" is not reset here, so use this before anything was collected.
    for (std::size_t s = 0; s < numbers.size(); ++s) {
        f.w().prefs().setInt("task" + std::to_string(s), numbers[s]);
        f.w().prefs().setInt("task" + std::to_string(s) + "_c", 0);
    }
    // The stored numbers reach currentTaskList only through this call.
    tasks.GetAlreadyAssignedTasks();
}

int catalogueIndex(TaskManager& tasks, const char* name) {
    // Looks tasks up by name, so the tests do not depend on the order of the catalogue.
    for (const auto& t : tasks.taskList)
        if (t.taskName == name) return t.taskNumber;
    // Marks the test as failed but lets it run on with entry 0.
    ADD_FAILURE() << name;
    return 0;
}

TEST(DailyTasks, FirstStartDrawsDistinctTasksAndStoresTheDate) {
    DailyFixture f;
    auto& tasks = f.tasks();
    // The date is stored as day, month and year digits in one number: 20-12-2026 becomes 20122026.
    EXPECT_EQ(f.w().prefs().getInt("lastTaskDate"), 20122026);
    ASSERT_EQ(tasks.currentTaskList.size(), 3u);
    std::set<int> drawn;
    for (const auto& t : tasks.currentTaskList) drawn.insert(t.taskNumber);
    // A set keeps repeats once, so three entries mean three different tasks.
    EXPECT_EQ(drawn.size(), 3u);
    EXPECT_FALSE(f.ui->uiTaskDescriptions[0]->text.empty());
}

TEST(DailyTasks, ACatalogueOfExactlyThreeGivesAllThree) {
    DailyFixture f;
    // With no spare entries the draw has to end with each task used exactly once, whatever the
    // random order.
    auto& tasks = f.tasks(3);
    std::set<int> drawn;
    for (const auto& t : tasks.currentTaskList) drawn.insert(t.taskNumber);
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2}));
}

TEST(DailyTasks, MetricsAdvanceEverySlotOfTheirKindUpToTheGoal) {
    DailyFixture f;
    auto& tasks = f.tasks();
    // Two skill tasks (goals 5 and 15) and the first-place task (goal 1).
    assign(f, tasks,
           {catalogueIndex(tasks, "taskUseSkills5"), catalogueIndex(tasks, "taskUseSkills15"),
            catalogueIndex(tasks, "taskWinRace")});
    // Seven uses count for both skill slots at once: the goal of 5 stops at 5, while the goal of
    // 15 reaches 7.
    for (int i = 0; i < 7; ++i) game::RecordTaskProgress(f.w(), TaskMetric::SkillUsed);
    game::RecordTaskProgress(f.w(), TaskMetric::FinishFirst);
    // The second win goes past the goal of 1 and must not raise the count to 2.
    game::RecordTaskProgress(f.w(), TaskMetric::FinishFirst);
    EXPECT_EQ(tasks.currentTaskList[0].completionData.currentAchieved, 5) << "stops at its goal";
    EXPECT_EQ(tasks.currentTaskList[1].completionData.currentAchieved, 7);
    EXPECT_EQ(tasks.currentTaskList[2].completionData.currentAchieved, 1);
    // Progress is already stored here, before any redraw, so it does not depend on the panel being
    // shown.
    EXPECT_EQ(f.w().prefs().getInt("task1_c"), 7);
    tasks.UpdateUIElements();
    EXPECT_EQ(f.ui->uiTaskTrackerText[1]->text, "7 / 15");
    EXPECT_TRUE(f.ui->uiCollectButton[0]->interactable);
    EXPECT_FALSE(f.ui->uiCollectButton[1]->interactable);
}

TEST(DailyTasks, ACollectedTaskSurvivesARestartAndCreditsOnce) {
    DailyFixture f;
    auto& tasks = f.tasks();
    assign(f, tasks, {catalogueIndex(tasks, "taskWinRace"), 0, 1});
    game::RecordTaskProgress(f.w(), TaskMetric::FinishFirst);
    tasks.UpdateUIElements();
    // This task pays premium money, so the premium balance is the one to watch.
    const int before = f.serverPremium();
    // Keeps the first request unanswered, so that the second CollectReward meets a pending one.
    f.c.backend->hold(true);
    tasks.CollectReward(0);
    tasks.CollectReward(0);
    f.c.backend->release();
    f.c.run(0.1);
    EXPECT_EQ(f.c.backend->calls("RewardAddFacet/AddReward"), 1);
    EXPECT_EQ(f.serverPremium(), before + tasks.currentTaskList[0].rewardCount);
    // The collected mark is stored under its own key, which is what lets CheckDate restore it
    // below.
    EXPECT_EQ(f.w().prefs().getInt("task0_t"), 1);

    tasks.CheckDate();  // the same date, as after a restart: the stored slots come back
    EXPECT_TRUE(tasks.currentTaskList[0].completionData.isTaskCompleted);
    EXPECT_FALSE(f.ui->uiCollectButton[0]->interactable);
    EXPECT_TRUE(f.ui->uiCompletionImage[0]->gameObject().activeSelf());
}

TEST(DailyTasks, AFailedCollectLeavesTheTaskCollectable) {
    DailyFixture f;
    auto& tasks = f.tasks();
    assign(f, tasks, {catalogueIndex(tasks, "taskWinRace"), 0, 1});
    game::RecordTaskProgress(f.w(), TaskMetric::FinishFirst);
    f.c.backend->failNext("RewardAddFacet/AddReward");
    tasks.CollectReward(0);
    f.c.run(0.1);
    // The mark is written only after a granted reward, so a failed call leaves it at 0 and the
    // button can open again.
    EXPECT_EQ(f.w().prefs().getInt("task0_t"), 0);
    tasks.UpdateUIElements();
    EXPECT_TRUE(f.ui->uiCollectButton[0]->interactable);
}

TEST(DailyTasks, ANewDateDrawsNewTasks) {
    DailyFixture f;
    auto& tasks = f.tasks();
    // Gives one slot some progress first, so that the zeros at the end show a real reset.
    game::RecordTaskProgress(f.w(), tasks.currentTaskList[0].taskMetric);
    f.setDate("21-12-2026");
    tasks.CheckDate();
    EXPECT_EQ(f.w().prefs().getInt("lastTaskDate"), 21122026);
    // The draw may pick a task of the day before again, so the test checks the progress and not
    // that the numbers differ.
    for (const auto& t : tasks.currentTaskList) EXPECT_EQ(t.completionData.currentAchieved, 0);
}

}  // namespace
}  // namespace dv::testing
