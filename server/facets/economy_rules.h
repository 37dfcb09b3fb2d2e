#pragma once
// What the server's economy allows: the reward tables AddReward pays from and the bound on the
// silver a save may add (the most one race pays, and the shortest time a race takes).
#include <cstdint>

#include "contract/reward_tables.h"

namespace dv::server::facets {

struct EconomyRules {
    contract::RewardTables rewards;
    std::int64_t highestRacePay = 0;       // half the highest score one race can give
    std::int64_t shortestRaceSeconds = 60;  // no race ends sooner
};

}  // namespace dv::server::facets
