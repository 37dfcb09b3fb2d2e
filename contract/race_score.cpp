/*
 * Computes a race's score ceiling arithmetically from two JSON texts, without simulating anything.
 * Both documents are checked first, and the first problem found comes back as an error string.
 * Road length then bounds the ultimates, while spawn points and the richest block bound the boxes.
 */
#include "contract/race_score.h"

#include <algorithm>
#include <cmath>

#include "contract/json.h"

namespace dv::contract {

namespace {
// The most mystery boxes one block template holds.
std::int64_t richestBlock(const Json& blocks) {
    std::int64_t most = 0;
    for (const auto& block : blocks) {
        const auto pieces = block.is_object() ? block.find("pieces") : block.end();
        // Malformed templates are skipped, not reported; if none qualifies the result stays 0.
        if (!block.is_object() || pieces == block.end() || !pieces->is_array()) continue;
        std::int64_t boxes = std::count_if(pieces->begin(), pieces->end(), [](const Json& p) {
            return p.is_object() && p.value("kind", std::string()) == "mysteryBox";
        });
        most = std::max(most, boxes);
    }
    return most;
}
}  // namespace

dv::Expected<std::int64_t, std::string> highestRaceScore(std::string_view raceCourseJson,
                                                         std::string_view courseBlocksJson) {
    using R = RaceScoring;
    // With exceptions off, bad text yields a discarded value that fails the is_object checks
    // below.
    Json course = Json::parse(raceCourseJson, nullptr, false);
    Json blocks = Json::parse(courseBlocksJson, nullptr, false);
    const Json* road = course.is_object() ? readObject(course, "road") : nullptr;
    if (!road || !course.contains("spawnPoints") || !course["spawnPoints"].is_array())
        return dv::unexpected(std::string("race.json needs road and spawnPoints"));
    if (!blocks.is_object() || !blocks.contains("blocks") || !blocks["blocks"].is_array())
        return dv::unexpected(std::string("blocks.json needs a blocks list"));
    const double start = road->value("start", 0.0), end = road->value("end", 0.0);
    // Missing bounds read as 0, so a road lacking both is rejected here.
    if (!(end > start)) return dv::unexpected(std::string("race.json: the road must end after it starts"));

    const auto spawnPoints = static_cast<std::int64_t>(course["spawnPoints"].size());
    const std::int64_t boxes = spawnPoints * richestBlock(blocks["blocks"]);
    // Rounds up: 100 units at 7.0 take 15 seconds.
    const auto courseSeconds = static_cast<std::int64_t>(std::ceil((end - start) / R::kRunnerSpeed));
    const std::int64_t ultimates = 1 + courseSeconds / R::kUltimateCooldownSeconds;
    // Ceiling division, so a partial last hit counts: (250 + 24) / 25 = 10.
    const std::int64_t bossHits = (R::kBossHealth + R::kSmallestBossDamage - 1) / R::kSmallestBossDamage;
    // The fixed part is 1000 + 10 * 200 = 3000; each skill adds 400.
    return R::kFirstPlaceBonus + bossHits * R::kPointsPerBossHit + (boxes + ultimates) * R::kRivals * R::kPointsPerRival;
}

}  // namespace dv::contract
