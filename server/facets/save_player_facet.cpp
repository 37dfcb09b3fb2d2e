/*
 * Merges the client's progress into the logged-in profile and saves it once at the end. Silver is
 * the exception to plain copying: SilverCredit decides how much of the sent total is added. A
 * refused credit returns before the save, dropping the other changes too.
 */
#include "server/facets/save_player_facet.h"

#include "server/facets/register_utils.h"
#include "server/facets/silver_credit.h"

namespace dv::server::facets {

using contract::BackendResult;
using contract::PlayerData;
using contract::PlayerProfile;
using contract::PlayerSaveData;
using contract::SavePlayerResponse;
using contract::seasonKey;

BackendResult<PlayerData> SavePlayerFacet::SavePlayer(const PlayerSaveData& data) {
    auto profile = platform_.loggedInPlayer();
    if (!profile) return unexpected(profile.error());
    auto season = currentSeason(platform_);
    if (!season) return unexpected(season.error());

    PlayerProfile& p = *profile;
    if (*season == p.playerCurrentSeason) {
        // A missing entry starts at 1 and ignores the sent rank; the next save in that season then
        // sets it.
        auto [it, added] = p.seasonalRankings.emplace(seasonKey(*season), 1);
        if (!added) it->second = data.seasonRank;
    }
    p.playerRank = data.rank;
    p.playerExperience = data.experience;
    SilverCredit silver(platform_, p);
    auto credit = silver.creditFor(data.inGameMn);
    if (!credit) return unexpected(credit.error());
    // A zero credit leaves the clock alone, so time already raced still counts towards a later
    // credit.
    if (*credit > 0)
        if (auto stamped = silver.record(); !stamped) return unexpected(stamped.error());
    p.inGameMoney += *credit;
    p.playerData["total_wins"] = data.playerInfo.totalWins;
    p.playerData["total_fainted"] = data.playerInfo.totalFainted;
    p.playerData["total_special"] = data.playerInfo.totalSpecial;

    if (auto saved = platform_.save(p); !saved) return unexpected(saved.error());
    return PlayerData{SavePlayerResponse::Ok, std::move(p)};
}

}  // namespace dv::server::facets
