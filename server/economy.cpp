/*
 * Builds the economy rules from JSON texts compiled into the program; when the reward tables do
 * not parse or the highest score cannot be computed, the caller gets the error text and no rules.
 */
#include "server/economy.h"

#include "contract/race_score.h"
#include "server/seed.h"

namespace dv::server {

dv::Expected<facets::EconomyRules, std::string> builtInEconomy(std::int64_t shortestRaceSeconds) {
    facets::EconomyRules rules;
    std::string error;
    if (!contract::parseRewardTables(kDailyJson, rules.rewards, error)) return dv::unexpected(error);
    auto score = contract::highestRaceScore(kRaceCourseJson, kCourseBlocksJson);
    if (!score) return dv::unexpected(score.error());
    rules.highestRacePay = *score / 2;  // a race pays half its score in silver
    rules.shortestRaceSeconds = shortestRaceSeconds;
    return rules;
}

}  // namespace dv::server
