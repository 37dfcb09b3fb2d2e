#pragma once
// The daily tasks: each network date draws tasksToCreate tasks from the catalogue; gameplay
// reports metrics through game/manager/task_hooks, which this manager connects; a task whose goal
// is reached is collected through AddReward, taken only when the server answers Ok. One instance,
// kept across scenes, so the race records progress; its rows live in MainMenuUIContainer.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/routine.h"
#include "game/daily/reward_claim.h"
#include "game/manager/task_hooks.h"

enum class TaskReward : int { SilverCoin = 0, PremiumCoin = 1 };

struct CompletionData {
    bool isTaskCompleted = false;
    float goalAchivementCount = 1;
    float currentAchieved = 0;
};

namespace DailyTasks {
struct TranslateData {
    std::string descriptionTR, descriptionENG, descriptionFR, descriptionGER, descriptionITA, descriptionSPA,
        descriptionPT;
    const std::string* pick(const std::string& code) const;
};
}  // namespace DailyTasks

struct TaskData {
    std::string taskName;
    std::string taskIcon;
    int taskNumber = 0;
    TaskMetric taskMetric = TaskMetric::SkillUsed;
    TaskReward taskReward = TaskReward::SilverCoin;
    int rewardCount = 0;
    CompletionData completionData;
    DailyTasks::TranslateData descriptionData;
};

class TaskManager : public dv::engine::Component {
  public:
    static constexpr float kCheckDelay = 0.5f;

    int tasksToCreate = 3;
    std::vector<TaskData> taskList;
    std::vector<TaskData> currentTaskList;

    static TaskManager* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;
    void onDestroy() override;

    void CheckDate();
    bool CheckIfDayPassed() const;
    void AssignNewTasks();
    void GetAlreadyAssignedTasks();
    void SetCurrentDate();
    bool IsTaskBeingUsed(int taskNumber) const;
    void RecordTaskProgress(TaskMetric taskMetric);
    void UpdateUIElements();
    void CollectReward(int taskNumber);
    void OpenInfoWindow(bool isSuccessful);

    bool claimPending() const { return claim_.pending(); }

  private:
    bool isShared() const;
    dv::game::ClaimGate claim_;
};
