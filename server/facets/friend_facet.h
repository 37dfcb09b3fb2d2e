#pragma once
// Friends that outlast a session. Each player keeps the list of players it has chosen (by sending
// a friend request, or by accepting one); two players are friends when each has chosen the
// other. The caller only ever writes its own choice, so nobody becomes anyone's friend alone.
// Players are named by nickname in the calls and stored by their id, so a later nickname change
// keeps the friendship.
#include <string>
#include <vector>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

inline constexpr size_t kMaxFriends = 200;

class FriendFacet {
public:
    explicit FriendFacet(BackendPlatform& platform) : platform_(platform) {}

    // The calling player chooses the player holding `nickname`; answers the caller's friends.
    contract::BackendResult<std::vector<std::string>> AddFriend(const std::string& nickname);
    // The nicknames of the calling player's friends, in the order the caller chose them.
    contract::BackendResult<std::vector<std::string>> GetFriends();

private:
    contract::BackendResult<std::vector<std::string>> chosenBy(const std::string& id);
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
