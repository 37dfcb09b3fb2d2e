#pragma once
// The game's network view: a NetworkView that knows which kind of view it is, so every call sent
// on it is checked against the message catalogue before it leaves. A call that does not match
// its row (unknown on this view, another target, other argument types) is refused with one
// error line and never reaches the relay.
#include <string_view>
#include <utility>
#include <vector>

#include "game/networking/message_catalogue.h"
#include "services/net/network_view.h"

namespace dv::game {

class GameNetworkView : public services::net::NetworkView {
  public:
    GameNetworkView() = default;
    explicit GameNetworkView(ViewKind kind, int sceneViewId = 0) : kind(kind) { viewId = sceneViewId; }

    ViewKind kind = ViewKind::Network;

    // Sends the call when the catalogue lists it exactly so; true when it was handed on.
    template <typename... A>
    bool RPC(std::string_view method, RpcTarget target, A&&... args) {
        return sendChecked(method, target,
                           std::vector<RpcArg>{services::net::toArg(std::forward<A>(args))...});
    }
    bool sendChecked(std::string_view method, RpcTarget target, std::vector<RpcArg> args);
};

}  // namespace dv::game
