#pragma once
// Setting the calling player's nickname, and the id lookup kept under the name IsUsernameTaken.
#include <string>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class UsernameFacet {
public:
    explicit UsernameFacet(BackendPlatform& platform) : platform_(platform) {}

    // The panel's length rule again, and no other profile may hold the name (NicknameTaken); the
    // store's unique index settles two changes to one name at the same moment.
    contract::BackendResult<contract::PlayerProfile> ChangeUsername(const std::string& newUsername);
    // Whether a profile's id equals `username` (it looks the text up as an id).
    contract::BackendResult<bool> IsUsernameTaken(const std::string& username);

private:
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
