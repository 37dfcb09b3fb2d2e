#pragma once
// What a client world's network tells its callbacks in the relay tests: refused joins and the
// last friend list.
#include <string>
#include <vector>

#include "engine/world.h"
#include "services/net/network.h"

namespace dv::testing {

class Heard : public engine::Component, public services::net::NetworkCallbacks {
  public:
    std::vector<services::net::ReturnCode> joinFailures;
    std::vector<services::net::FriendInfo> friends;
    void onCreate() override { world().system<services::net::Network>().addCallbackTarget(*this); }
    void onJoinRoomFailed(services::net::ReturnCode code, const std::string&) override { joinFailures.push_back(code); }
    void onFriendListUpdate(const std::vector<services::net::FriendInfo>& list) override { friends = list; }
};

}  // namespace dv::testing
