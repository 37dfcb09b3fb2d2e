#pragma once
// What the race hands to the managers of the meta-game: one step of a daily-task metric, the rank
// update after the finish and the results screen's interstitial advertisement. Each request is
// recorded in the world's ManagerHooks and passed on to the manager that connected itself (the
// task manager, the rank manager, the advertising manager); until one has, nothing else happens.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace dv::engine {
class World;
}

// What a daily task counts (the values are the stored catalogue's).
enum class TaskMetric : int {
    SkillUsed = 0,
    UltimateSkillUsed = 1,
    EnemyStunned = 2,
    PlayGame = 3,
    FinishFirst = 4,
    DefeatBoss = 5,
    DoWallRun = 6,
    LevelUp = 7,
    FinishMinimum2nd = 8,
};

namespace dv::game {

std::string_view taskMetricName(TaskMetric metric);

class ManagerHooks : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;

    // Connections of the managers (TaskManager.RecordTaskProgress, RankManager.CalculateRank,
    // the advertising manager's interstitial).
    std::function<void(TaskMetric)> taskManager;
    std::function<void()> rankManager;
    std::function<void()> advertisingManager;

    // Everything asked in this world, in order.
    std::vector<TaskMetric> metrics;
    int rankUpdates = 0;
    int interstitialRequests = 0;

    int count(TaskMetric metric) const;
};

// One step of `metric` for the local player's daily tasks.
void RecordTaskProgress(engine::World& world, TaskMetric metric);
// The rank update after the race's experience was added to the profile.
void CalculateRank(engine::World& world);
// The results screen asks for an interstitial advertisement.
void RequestInterstitial(engine::World& world);

}  // namespace dv::game
