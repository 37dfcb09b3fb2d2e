#pragma once
// Sells a store item for silver or premium coins at the price stored on the server.
#include <string>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class BuyFacet {
public:
    explicit BuyFacet(BackendPlatform& platform) : platform_(platform) {}

    // buyType "premium" pays in premium coins, any other text in silver coins.
    contract::BackendResult<contract::BuyResponse> BuyPremium(const std::string& buyType,
                                                              const std::string& itemType,
                                                              const std::string& itemName);
    // Internal step: gives the item; Refused when it is owned already (nothing is then saved).
    static contract::BackendResult<Done> AddContentToPlayer(contract::PlayerProfile& profile,
                                                            const std::string& itemType,
                                                            const std::string& itemName);

private:
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
