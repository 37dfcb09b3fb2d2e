#pragma once
// The calling player's stored profile.
#include "server/facets/backend_platform.h"

namespace dv::game {

class WhoLoggedInFacet {
public:
    explicit WhoLoggedInFacet(BackendPlatform& platform) : platform_(platform) {}
    BackendResult<PlayerProfile> WhoIsLoggedIn() { return platform_.loggedInPlayer(); }

private:
    BackendPlatform& platform_;
};

}  // namespace dv::game
