#pragma once
// The scene's records of the calendar and the tasks, made from the world's DailyData and the
// DailyRewards / DailyTasks text tables: what the menu scene sets on its managers.
#include <vector>

#include "game/daily/daily_reward_manager.h"
#include "game/daily/task_manager.h"

namespace dv::engine {
class World;
}

namespace dv::game {

std::vector<DailyRewardData> dailyRewardRows(engine::World& world);
DailyRewardContainer::Dates dailyRewardDates(engine::World& world);
std::vector<TaskData> taskCatalogue(engine::World& world);

}  // namespace dv::game
