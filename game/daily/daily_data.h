#pragma once
// The daily activities' tables (data/daily.json through contract/reward_tables.h) for this
// world: the calendar rows, the task catalogue, the ad rewards and the countdown chest. Loaded
// once at the client's start; the managers take their scene data from here.
#include <filesystem>
#include <string>

#include "contract/reward_tables.h"
#include "engine/system.h"

namespace dv::game {

class DailyData : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;
    contract::RewardTables tables;
    bool loaded = false;

    bool load(const std::filesystem::path& dataDir, std::string& error) {
        loaded = contract::loadRewardTables(dataDir, tables, error);
        return loaded;
    }
};

}  // namespace dv::game
