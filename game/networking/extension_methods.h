#pragma once
// ExtensionMethods: reserve places in the current room for named users (the room's expected
// users) or release them. Each prepares one request to set room properties with a
// compare-and-swap condition and hands it to the relay, which applies it only if the room still
// has the values the request was made from. True when the request was sent; false when the
// operation refused before sending (nothing is sent then). The relay's answer is not awaited.
#include <string>
#include <vector>

namespace dv::services::net {
class Network;
}

namespace ExtensionMethods {

bool AddExpectedUser(dv::services::net::Network& room, const std::string& userId, bool force);
bool AddExpectedUsers(dv::services::net::Network& room, const std::vector<std::string>& userIds, bool force);
bool RemoveExpectedUser(dv::services::net::Network& room, const std::string& userId);
bool RemoveExpectedUsers(dv::services::net::Network& room, const std::vector<std::string>& userIds);

}  // namespace ExtensionMethods
