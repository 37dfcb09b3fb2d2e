/*
 * Checks an outgoing call against the catalogue, then hands it to sendRpc only while the client is
 * in a room.
 */
#include "game/networking/game_network_view.h"

#include "engine/world.h"
#include "services/net/network.h"

namespace dv::game {

bool GameNetworkView::sendChecked(std::string_view method, RpcTarget target, std::vector<RpcArg> args) {
    // Comes before the room test, so a mismatch is logged outside a room too.
    if (auto fault = checkOutgoing(method, kind, target, args)) {
        log().error("net", "call {} on {} refused: {}", method, gameObject().name(), *fault);
        return false;
    }
    if (!world().system<services::net::Network>().inRoom()) return false;  // nobody to tell
    sendRpc(method, target, std::move(args));
    return true;
}

}  // namespace dv::game
