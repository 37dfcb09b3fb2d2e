#pragma once
// The most points one race can give a runner, read from the course files the client races on
// (data/course/race.json and blocks.json). The backend pays a save's silver only up to what the
// races since the last credit could have paid: half of this per race.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace dv::contract {

// The race's scoring rules, as the runner and the boss score them.
struct RaceScoring {
    static constexpr std::int64_t kFirstPlaceBonus = 1000;
    static constexpr std::int64_t kPointsPerRival = 200;  // a skill reaching a rival, plus its stun credit
    static constexpr std::int64_t kRivals = 2;
    static constexpr std::int64_t kPointsPerBossHit = 200;
    static constexpr std::int64_t kBossHealth = 250;
    static constexpr std::int64_t kSmallestBossDamage = 25;
    static constexpr std::int64_t kUltimateCooldownSeconds = 30;
    static constexpr double kRunnerSpeed = 7.0;  // units a second at the normal speed limit
};

// First place, every boss hit until its health is gone, and every skill the course can give
// (a mystery box on each block of the richest kind at every spawn point, an ultimate at the start
// and after each cooldown over the course at normal speed) reaching both rivals.
dv::Expected<std::int64_t, std::string> highestRaceScore(std::string_view raceCourseJson,
                                                         std::string_view courseBlocksJson);

}  // namespace dv::contract
