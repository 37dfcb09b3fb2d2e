/*
 * Renames the logged-in player once the nickname rules and the uniqueness check both pass, and
 * answers the saved profile. The lookup beside it works on ids and takes no part in renaming.
 */
#include "server/facets/username_facet.h"

#include "server/facets/register_utils.h"

namespace dv::server::facets {

using contract::BackendResult;
using contract::fail;
using contract::PlayerProfile;

BackendResult<PlayerProfile> UsernameFacet::ChangeUsername(const std::string& newUsername) {
    auto profile = platform_.loggedInPlayer();
    if (!profile) return profile;
    if (!nicknameFollowsRules(platform_, newUsername))
        return fail(contract::BackendError::Kind::BadArguments,
                    "a nickname has 6 to 25 characters and no word the filter refuses");
    // The own id is passed so that a player can change just the letter case of its name.
    if (auto free = nicknameFree(platform_, newUsername, profile->id); !free) return unexpected(free.error());
    profile->nickname = newUsername;
    if (auto saved = platform_.save(*profile); !saved) return unexpected(saved.error());
    return profile;
}

BackendResult<bool> UsernameFacet::IsUsernameTaken(const std::string& username) {
    // True says that an account with this id exists, and nothing about nicknames.
    auto found = RegisterUtils::FindPlayer(platform_, username);
    if (!found) return unexpected(found.error());
    return found->has_value();
}

}  // namespace dv::server::facets
