#pragma once
// The relay's connection and room callbacks, delivered on the main thread between frames.
// A component overrides what it needs and registers with Network::addCallbackTarget.
#include <cstdint>
#include <string>
#include <vector>

#include "services/net/types.h"

namespace dv::services::net {

class NetworkCallbacks {
  public:
    virtual ~NetworkCallbacks() = default;
    virtual void onConnectedToMaster() {}
    virtual void onDisconnected(DisconnectCause) {}
    virtual void onCreatedRoom() {}
    virtual void onCreateRoomFailed(ReturnCode, const std::string& /*message*/) {}
    virtual void onJoinedRoom() {}
    virtual void onJoinRoomFailed(ReturnCode, const std::string& /*message*/) {}
    virtual void onJoinRandomFailed(ReturnCode, const std::string& /*message*/) {}
    virtual void onLeftRoom() {}
    virtual void onPlayerEnteredRoom(const Player&) {}
    virtual void onPlayerLeftRoom(const Player&) {}
    virtual void onMasterClientSwitched(const Player& /*newMaster*/) {}
    virtual void onRoomPropertiesUpdate(const PropertyTable& /*changed*/) {}
    // The relay's answer to setRoomProperties: Ok, or ConditionFailed for a stale
    // compare-and-swap condition (nothing changed), NotMaster, InvalidRequest.
    virtual void onRoomPropertiesResult(std::uint32_t /*requestId*/, ReturnCode) {}
    virtual void onFriendListUpdate(const std::vector<FriendInfo>&) {}
};

}  // namespace dv::services::net
