/*
 * Checks remote calls twice: catalogueRow when a receiver registers one, admitIncoming each time
 * one arrives. The row found by the first is kept by the receiver and tells the second who may
 * send the call.
 */
#include "game/networking/catalogue_receiver.h"

#include "engine/world.h"
#include "services/net/network.h"

namespace dv::game {

const RemoteCall* catalogueRow(std::string_view method, std::string_view receiver,
                               std::span<const ArgType> types) {
    const RemoteCall* row = findCallFor(method, receiver);
    bool listed = row && row->args.matches(types);
    assert(listed && "the message catalogue has no such call for this receiver, or other parameters");
    if (!listed) {
        dv::log::error("net",
                       "{} is not a call the catalogue lists for {} with these parameters; not received",
                       method, receiver);
        // In builds without asserts the null row makes registerCall return before the call is
        // registered.
        return nullptr;
    }
    return row;
}

bool admitIncoming(const engine::Component& self, const RemoteCall& row) {
    auto& net = self.world().system<services::net::Network>();
    int sender = net.currentRpcSender();
    // Sender 0 is a call made directly by game code, which no rule restricts.
    if (sender == 0 || row.sender == Sender::Anyone) return true;
    bool ok = false;
    const char* who = "";
    if (row.sender == Sender::Master) {
        const auto* room = net.currentRoom();
        // Without a current room there is no master to compare with, so the call is refused.
        ok = room && room->masterClientId == sender;
        who = "the master client";
    } else {
        // The view must sit on the same object as the receiver; without one the call is refused.
        const auto* view = self.gameObject().getComponent<services::net::NetworkView>();
        ok = view && view->ownerActorNr() == sender;
        who = "the view's owner";
    }
    if (!ok)
        self.log().warning("net", "call {} from actor {} on {} refused: only {} sends it", row.method, sender,
                           self.gameObject().name(), who);
    return ok;
}

}  // namespace dv::game
