#include "server/server_rules.h"

#include "contract/race_score.h"
#include "server/seed.h"

namespace dv::server {

dv::Expected<std::shared_ptr<const facets::ServerRules>, std::string> builtInRules(std::int64_t shortestRaceSeconds) {
    auto rules = std::make_shared<facets::ServerRules>();
    facets::EconomyRules& economy = rules->economy;
    std::string error;
    if (!contract::parseRewardTables(kDailyJson, economy.rewards, error)) return dv::unexpected(error);
    auto score = contract::highestRaceScore(kRaceCourseJson, kCourseBlocksJson);
    if (!score) return dv::unexpected(score.error());
    economy.highestRacePay = *score / 2;  // a race pays half its score in silver
    economy.shortestRaceSeconds = shortestRaceSeconds;

    contract::Json lists = contract::Json::parse(kNicknameWordListsJson, nullptr, false);
    for (auto language : contract::ProfanityFilter::kLanguages) {
        const auto list = lists.is_object() ? lists.find(std::string(language)) : lists.end();
        if (list == lists.end()) return dv::unexpected("no built-in word list for " + std::string(language));
        if (auto added = rules->nicknameWords.addListJson(language, list->dump()); !added)
            return dv::unexpected("the built-in " + std::string(language) + " word list: " + added.error());
    }
    return std::shared_ptr<const facets::ServerRules>(std::move(rules));
}

}  // namespace dv::server
