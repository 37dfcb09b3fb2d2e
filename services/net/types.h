#pragma once
#include <cstdint>
// What the game sees of the relay: connection states, disconnect causes, rooms, players and
// friend lookup entries.
#include <optional>
#include <string>
#include <vector>

#include "protocol/relay_messages.h"

namespace dv::services::net {

using ReturnCode = protocol::relay::ReturnCode;
using RpcTarget = protocol::relay::RpcTarget;
using RpcArg = protocol::relay::RpcArg;
using PropertyTable = protocol::relay::PropertyTable;
using PropertyValue = protocol::relay::PropertyValue;
inline constexpr std::uint8_t kMaxPlayersKey = protocol::relay::kKeyMaxPlayers;        // 255
inline constexpr std::uint8_t kIsVisibleKey = protocol::relay::kKeyIsVisible;          // 254
inline constexpr std::uint8_t kIsOpenKey = protocol::relay::kKeyIsOpen;                // 253
inline constexpr std::uint8_t kExpectedUsersKey = protocol::relay::kKeyExpectedUsers;  // 247

enum class ClientState {
    Disconnected,
    Connecting,         // transport handshake
    Authenticating,     // ticket sent
    ConnectedToMaster,  // ready for room operations, in no room
    Joining,
    Joined,
    Leaving,
    Disconnecting,
};

enum class DisconnectCause {
    None,
    ClientRequest,  // this client asked to disconnect (the end of a match)
    ServerTimeout,  // the relay stopped answering
    Kicked,         // the relay closed the connection (flooding)
    ServerShutdown,
    InvalidAuthentication,  // the ticket was refused
    ConnectFailed,          // no relay answered at the address
};
const char* causeName(DisconnectCause cause);
// Why a connection closed, as the game tells it: an own request wins; a close with no cause
// the server gave is a failed connect while still connecting, else a timeout.
DisconnectCause disconnectCauseOf(std::uint32_t closeValue, bool requested, bool connecting);

struct RoomOptions {
    int maxPlayers = 0;  // 0: no limit; at most 255
    bool isOpen = true;
    bool isVisible = true;
    bool publishUserId = false;
};

struct Player {
    int actorNumber = 0;
    std::string userId;  // empty for others when the room does not publish user ids
    std::string nickname;
    bool isLocal = false;
    bool isMasterClient = false;
};

struct Room {
    std::string name;
    int maxPlayers = 0;
    bool isOpen = true;
    bool isVisible = true;
    bool publishUserId = false;
    std::optional<std::vector<std::string>> expectedUsers;
    int masterClientId = 0;
    std::vector<Player> players;  // by actor number

    int playerCount() const { return static_cast<int>(players.size()); }
    const Player* player(int actorNumber) const {
        for (auto& p : players)
            if (p.actorNumber == actorNumber) return &p;
        return nullptr;
    }
};

struct FriendInfo {
    std::string userId;
    bool isOnline = false;
    bool isInRoom = false;
    std::string room;
};

}  // namespace dv::services::net
