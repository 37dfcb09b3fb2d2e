#pragma once
// Credits coins won from daily rewards, daily tasks and watched advertisements.
#include <cstdint>
#include <string>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class RewardAddFacet {
public:
    explicit RewardAddFacet(BackendPlatform& platform) : platform_(platform) {}
    // Adds rewardCount to the "silverCoin" or "premiumCoin" balance when the pair stands in the
    // reward tables and the network date still has a place for it (daily_claims.h); anything
    // else, and a credit that would overflow the balance, is refused and changes nothing.
    contract::BackendResult<contract::BuyResponse> AddReward(const std::string& rewardType,
                                                             std::int32_t rewardCount);

private:
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
