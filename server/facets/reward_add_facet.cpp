/*
 * Pays a reward by testing it together with the claims already made today, then records the claim
 * and saves the raised balance. DailyClaims supplies and stores the claims under the profile's
 * key, while the economy's tables decide what fits.
 */
#include "server/facets/reward_add_facet.h"

#include <limits>

#include "server/facets/daily_claims.h"

namespace dv::server::facets {

using contract::BackendError;
using contract::BackendResult;
using contract::BuyResponse;
using contract::fail;
using contract::PlayerProfile;
using contract::PremiumBuyResponse;

BackendResult<BuyResponse> RewardAddFacet::AddReward(const std::string& rewardType, std::int32_t rewardCount) {
    const EconomyRules* rules = platform_.economy();
    if (!rules) return fail(BackendError::Kind::Refused, "this server pays no rewards");
    auto profile = platform_.loggedInPlayer();
    if (!profile) return unexpected(profile.error());
    PlayerProfile& p = *profile;

    DailyClaims claims(platform_, p.entity.key);
    auto today = claims.today();
    if (!today) return unexpected(today.error());
    const RewardPair claim{rewardType, rewardCount};
    std::vector<RewardPair> withThis = *today;
    withThis.push_back(claim);
    if (!claimsFitTables(rules->rewards, withThis))
        return fail(BackendError::Kind::Refused, "the reward tables allow no such reward today");

    // Every type other than "silverCoin" goes to the premium balance, so the table check has to
    // come first.
    std::int32_t& balance = rewardType == "silverCoin" ? p.inGameMoney : p.premiumMoney;
    // Added in 64 bits: 2147483600 plus 100 is above the 32-bit maximum and is refused before the
    // balance changes.
    if (static_cast<std::int64_t>(balance) + rewardCount > std::numeric_limits<std::int32_t>::max())
        return fail(BackendError::Kind::Refused, "the balance would overflow");
    balance += rewardCount;
    // Recorded before the save: if the save fails, the claim is spent without pay, whereas the
    // reverse order could pay it again on a retry.
    if (auto recorded = claims.record(claim, today->size()); !recorded) return unexpected(recorded.error());
    if (auto saved = platform_.save(p); !saved) return unexpected(saved.error());
    return BuyResponse{PremiumBuyResponse::Ok, std::move(p)};
}

}  // namespace dv::server::facets
