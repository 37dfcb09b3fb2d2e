#pragma once
// The silver a save may add. The total a save sends is read as the balance the server last
// handed the client (the stored one: every operation that changes it answers it) plus what the
// client earned since. The server credits that difference: nothing when it is negative (coins
// spent or lowered on the server never come back), and the save is refused when the difference
// is more than the races since the player's last credit could pay (e_SilverCredit keeps its
// time; each race takes at least the shortest race time and pays at most the highest race pay).
#include <cstdint>
#include <optional>
#include <string>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class SilverCredit {
public:
    SilverCredit(BackendPlatform& platform, const contract::PlayerProfile& profile);

    // The coins to add for a save that sends `sentTotal`; Refused when more than honest racing pays.
    contract::BackendResult<std::int32_t> creditFor(std::int32_t sentTotal);
    // Stamps the credit's time, from which the next bound counts. Only after a credit above 0.
    contract::BackendResult<Done> record();
    // A new player's clock starts at creation.
    static contract::BackendResult<Done> start(BackendPlatform& platform, const std::string& profileKey);

private:
    contract::BackendResult<std::int64_t> lastCreditAt();

    BackendPlatform& platform_;
    const contract::PlayerProfile& profile_;
    std::optional<contract::EntityMeta> stored_;  // the profile's e_SilverCredit document, once read
};

}  // namespace dv::server::facets
