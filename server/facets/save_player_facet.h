#pragma once
// Stores the progress the client computed after races.
#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class SavePlayerFacet {
public:
    explicit SavePlayerFacet(BackendPlatform& platform) : platform_(platform) {}
    // Rank, experience and counters from the client, and the silver it earned since its last
    // answer as far as the races since the last credit could pay (silver_credit.h; more is
    // refused and changes nothing); the current season's entry set to seasonRank (or added with
    // 1) only while the profile is in the current season.
    contract::BackendResult<contract::PlayerData> SavePlayer(const contract::PlayerSaveData& playerSaveData);

private:
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
