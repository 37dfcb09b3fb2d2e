#include "server/facets/username_facet.h"

#include "server/facets/register_utils.h"

namespace dv::server::facets {

using contract::BackendResult;
using contract::PlayerProfile;

BackendResult<PlayerProfile> UsernameFacet::ChangeUsername(const std::string& newUsername) {
    auto profile = platform_.loggedInPlayer();
    if (!profile) return profile;
    profile->nickname = newUsername;
    if (auto saved = platform_.save(*profile); !saved) return unexpected(saved.error());
    return profile;
}

BackendResult<bool> UsernameFacet::IsUsernameTaken(const std::string& username) {
    auto found = RegisterUtils::FindPlayer(platform_, username);
    if (!found) return unexpected(found.error());
    return found->has_value();
}

}  // namespace dv::server::facets
