#pragma once
// The rewards a player has been paid on one network date (e_RewardClaim), and whether one more
// fits the reward tables: at most one calendar row, tasksToCreate task rewards and each of the
// four ad rewards once. A pair that stands in several tables may count for any of them; a claim
// fits when every claim of the date can still be given a place of its own.
#include <cstdint>
#include <string>
#include <vector>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

struct RewardPair {
    std::string rewardType;
    std::int32_t rewardCount = 0;
    bool operator==(const RewardPair&) const = default;
};

// Whether all these claims of one date can stand together under the tables.
bool claimsFitTables(const contract::RewardTables& tables, const std::vector<RewardPair>& claims);

class DailyClaims {
public:
    // Claims are kept per profile (its document key) and UTC date of the server's clock.
    DailyClaims(BackendPlatform& platform, const std::string& profileKey);

    contract::BackendResult<std::vector<RewardPair>> today();
    // Records the claim as number `ordinal` of the date. Two calls that both read the same
    // claims race for one ordinal; the store's unique key lets one win and the other retry.
    contract::BackendResult<Done> record(const RewardPair& claim, size_t ordinal);

private:
    BackendPlatform& platform_;
    std::string day_;
};

}  // namespace dv::server::facets
