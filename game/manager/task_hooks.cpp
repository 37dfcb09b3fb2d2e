/*
 * Lets race code report to the meta-game managers without depending on them. Each request first
 * goes into the world's ManagerHooks, as an appended metric or a raised counter, and then calls
 * the matching callback if one is connected. The record is therefore kept even when no manager
 * listens, and count reads it back.
 */
#include "game/manager/task_hooks.h"

#include <algorithm>

#include "engine/world.h"

namespace dv::game {

std::string_view taskMetricName(TaskMetric metric) {
    switch (metric) {
        case TaskMetric::SkillUsed:
            return "SkillUsed";
        case TaskMetric::UltimateSkillUsed:
            return "UltimateSkillUsed";
        case TaskMetric::EnemyStunned:
            return "EnemyStunned";
        case TaskMetric::PlayGame:
            return "PlayGame";
        case TaskMetric::FinishFirst:
            return "FinishFirst";
        case TaskMetric::DefeatBoss:
            return "DefeatBoss";
        case TaskMetric::DoWallRun:
            return "DoWallRun";
        case TaskMetric::LevelUp:
            return "LevelUp";
        case TaskMetric::FinishMinimum2nd:
            return "FinishMinimum2nd";
    }
    // Reached for a number cast to TaskMetric that matches no enumerator, since the switch has no
    // default.
    return "?";
}

int ManagerHooks::count(TaskMetric metric) const {
    return static_cast<int>(std::count(metrics.begin(), metrics.end(), metric));
}

void RecordTaskProgress(engine::World& world, TaskMetric metric) {
    auto& hooks = world.system<ManagerHooks>();
    // Recorded before the callback runs, so a manager that calls count already sees this step.
    hooks.metrics.push_back(metric);
    if (hooks.taskManager) hooks.taskManager(metric);
}

void CalculateRank(engine::World& world) {
    auto& hooks = world.system<ManagerHooks>();
    ++hooks.rankUpdates;
    if (hooks.rankManager) hooks.rankManager();
}

void RequestInterstitial(engine::World& world) {
    auto& hooks = world.system<ManagerHooks>();
    ++hooks.interstitialRequests;
    if (hooks.advertisingManager) hooks.advertisingManager();
}

}  // namespace dv::game
