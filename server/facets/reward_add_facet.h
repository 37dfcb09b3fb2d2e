#pragma once
// Credits coins won from daily rewards, daily tasks and watched advertisements.
#include <cstdint>
#include <string>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class RewardAddFacet {
public:
    explicit RewardAddFacet(BackendPlatform& platform) : platform_(platform) {}
    // "silverCoin" and "premiumCoin" add rewardCount to their balance; another type saves the
    // unchanged profile. A negative count, or one that would overflow the balance, is refused.
    contract::BackendResult<contract::BuyResponse> AddReward(const std::string& rewardType,
                                                             std::int32_t rewardCount);

private:
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
