#pragma once
// The client side of the backend's FriendFacet: its answer, the caller's friends by nickname.
#include <optional>
#include <string>
#include <vector>

#include "game/account/account_services.h"

namespace dv::game {

// The nicknames of a GetFriends or AddFriend answer; nullopt when the call failed or the answer
// is not a list of texts.
std::optional<std::vector<std::string>> friendNicknames(const CallResult& answer);

}  // namespace dv::game
