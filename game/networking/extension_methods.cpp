/*
 * Works out, from the current room's players, limit and expected users, whether a change to the
 * expected users can be made, then sends it as one property request. Each public function follows
 * the same path: it reads the room, refuses unusable input, edits a copy of the list and passes
 * that copy to setUsers or setUsersAndMax. The room object is not modified here; the values it
 * held when read go along as the condition. The two add functions also weigh the new list against
 * the player limit, with usersUnmatchable, alreadyPlayers and needed supplying the answers.
 */
#include "game/networking/extension_methods.h"

#include <algorithm>
#include <cstdint>

#include "services/net/network.h"

namespace net = dv::services::net;

namespace {
using Users = std::vector<std::string>;

bool contains(const Users& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The condition always names the current list when the room has one.
net::PropertyTable currentListCondition(const net::Room& room) {
    net::PropertyTable expected;
    if (room.expectedUsers)
        expected.push_back({net::kExpectedUsersKey, net::PropertyValue{*room.expectedUsers}});
    return expected;
}

bool send(net::Network& network, const net::PropertyTable& values, const net::PropertyTable& expected) {
    return network.setRoomProperties(values, expected) != 0;
}

bool setUsers(net::Network& network, const net::Room& room, const Users& users) {
    return send(network, {{net::kExpectedUsersKey, net::PropertyValue{users}}}, currentListCondition(room));
}

// Raises the maximum to `maxPlayers` together with the list, on condition that neither changed.
bool setUsersAndMax(net::Network& network, const net::Room& room, const Users& users, int maxPlayers) {
    net::PropertyTable values = {
        {net::kMaxPlayersKey, net::PropertyValue{static_cast<std::int32_t>(maxPlayers)}},
        {net::kExpectedUsersKey, net::PropertyValue{users}}};
    net::PropertyTable expected = {
        {net::kMaxPlayersKey, net::PropertyValue{static_cast<std::uint8_t>(room.maxPlayers)}}};
    for (auto& c : currentListCondition(room)) expected.push_back(c);
    return send(network, values, expected);
}

// Players cannot be matched to users when another player's user id is unknown.
bool usersUnmatchable(const net::Room& room) {
    if (room.playerCount() <= 1) return false;
    for (auto& p : room.players)
        if (!p.isLocal && p.userId.empty()) return true;
    return false;
}

// A listed user counts once at most, since the inner loop stops at the first player with that id.
int alreadyPlayers(const net::Room& room, const Users& users) {
    int k = 0;
    for (auto& u : users)
        for (auto& p : room.players)
            if (!p.userId.empty() && p.userId == u) {
                ++k;
                break;
            }
    return k;
}

// Counts a listed user who is already in the room twice, once in the list and once among the
// players; callers allow for this with alreadyPlayers.
int needed(const net::Room& room, const Users& users) {
    return static_cast<int>(users.size()) + room.playerCount();
}
}  // namespace

namespace ExtensionMethods {

bool AddExpectedUser(net::Network& network, const std::string& userId, bool force) {
    const net::Room* room = network.currentRoom();
    if (!room || userId.empty()) return false;
    Users users = room->expectedUsers.value_or(Users{});
    if (contains(users, userId)) return false;
    users.push_back(userId);
    // A maximum of 0 skips the capacity test. With a maximum of 4, three players and two listed
    // users, needed gives 5; when neither user is in the room the add is refused, or with force
    // the maximum becomes 5.
    if (room->maxPlayers != 0 && room->maxPlayers < needed(*room, users)) {
        if (usersUnmatchable(*room)) return false;
        if (alreadyPlayers(*room, users) == 0) {
            if (!force) return false;
            return setUsersAndMax(network, *room, users, room->maxPlayers + 1);
        }
        return setUsers(network, *room, users);
    }
    return setUsers(network, *room, users);
}

bool AddExpectedUsers(net::Network& network, const Users& userIds, bool force) {
    const net::Room* room = network.currentRoom();
    if (!room || userIds.empty()) return false;
    Users users = room->expectedUsers.value_or(Users{});
    for (auto& id : userIds) {
        // Tested against the growing copy, so an id repeated within userIds is refused too, and
        // one bad id means nothing is sent.
        if (id.empty() || contains(users, id)) return false;
        users.push_back(id);
    }
    if (room->maxPlayers != 0 && room->maxPlayers < needed(*room, users)) {
        if (usersUnmatchable(*room)) return false;
        // Three players and three listed users, one of them present, want 3 + 3 - 1 = 5 places; a
        // maximum of 4 then needs force.
        int wanted = needed(*room, users) - alreadyPlayers(*room, users);
        if (room->maxPlayers < wanted) {
            if (!force) return false;
            return setUsersAndMax(network, *room, users, wanted);
        }
        return setUsers(network, *room, users);
    }
    return setUsers(network, *room, users);
}

bool RemoveExpectedUser(net::Network& network, const std::string& userId) {
    const net::Room* room = network.currentRoom();
    if (!room || userId.empty() || !room->expectedUsers || room->expectedUsers->empty()) return false;
    if (!contains(*room->expectedUsers, userId)) return false;
    Users users = *room->expectedUsers;
    std::erase(users, userId);
    return setUsers(network, *room, users);
}

bool RemoveExpectedUsers(net::Network& network, const Users& userIds) {
    const net::Room* room = network.currentRoom();
    if (!room || userIds.empty() || !room->expectedUsers || room->expectedUsers->size() < userIds.size())
        return false;
    // One unlisted id refuses the whole request, so a removal is not applied in part.
    for (auto& id : userIds)
        if (id.empty() || !contains(*room->expectedUsers, id)) return false;
    Users users = *room->expectedUsers;
    std::erase_if(users, [&](const std::string& u) { return contains(userIds, u); });
    return setUsers(network, *room, users);
}

}  // namespace ExtensionMethods
