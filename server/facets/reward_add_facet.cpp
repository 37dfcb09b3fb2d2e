/*
 * Adds a reward to one of the two coin balances of the logged-in player and saves the profile.
 * Refusals return before the save, so they leave the stored profile unchanged.
 */
#include "server/facets/reward_add_facet.h"

#include <limits>

namespace dv::server::facets {

using contract::BackendError;
using contract::BackendResult;
using contract::BuyResponse;
using contract::fail;
using contract::PlayerProfile;
using contract::PremiumBuyResponse;

BackendResult<BuyResponse> RewardAddFacet::AddReward(const std::string& rewardType, std::int32_t rewardCount) {
    if (rewardCount < 0) return fail(BackendError::Kind::Refused, "a reward count cannot be negative");
    auto profile = platform_.loggedInPlayer();
    if (!profile) return unexpected(profile.error());

    PlayerProfile& p = *profile;
    // Null marks a reward type that has no balance here.
    std::int32_t* balance = rewardType == "silverCoin" ? &p.inGameMoney : rewardType == "premiumCoin" ? &p.premiumMoney : nullptr;
    if (balance) {
        // Summing in 64 bits keeps the check itself from overflowing. With a balance of
        // 2147483640, a reward of 7 still fits and 8 is refused.
        if (static_cast<std::int64_t>(*balance) + rewardCount > std::numeric_limits<std::int32_t>::max())
            return fail(BackendError::Kind::Refused, "the balance would overflow");
        *balance += rewardCount;
    }
    if (auto saved = platform_.save(p); !saved) return unexpected(saved.error());
    return BuyResponse{PremiumBuyResponse::Ok, std::move(p)};
}

}  // namespace dv::server::facets
