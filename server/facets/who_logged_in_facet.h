/*
 * Hands back the platform's logged-in player lookup as it is, errors included; the platform is
 * held by reference and must outlive the facet.
 */
#pragma once
// The calling player's stored profile.
#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class WhoLoggedInFacet {
public:
    explicit WhoLoggedInFacet(BackendPlatform& platform) : platform_(platform) {}
    contract::BackendResult<contract::PlayerProfile> WhoIsLoggedIn() { return platform_.loggedInPlayer(); }

private:
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
