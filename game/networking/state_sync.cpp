/*
 * Routes one observed stream two ways: the owner's side goes to writeState, a copy's to readState.
 * onStart registers the observer and then splits the roles. pauseReading clears the flag that
 * readState receives, and a scheduled StartSending sets it again.
 */
#include "game/networking/state_sync.h"

#include "engine/world.h"
#include "services/net/network_view.h"

namespace dv::game {

void StateSync::onStart() {
    IsSending = true;
    auto* view = gameObject().getComponent<services::net::NetworkView>();
    if (!view) {
        log().error("net", "{} on {} has no network view", name_, gameObject().name());
        return;
    }
    view->addObserved(*this);
    if (view->isMine()) {
        onOwnerStart();
        return;
    }
    for (auto& c : localScripts)
        if (auto* script = c.get()) script->setEnabled(false);
    for (auto& o : localObjects)
        if (auto* object = o.get()) object->setActive(false);
}

void StateSync::onSerializeView(services::net::ViewStream& stream) {
    if (stream.isWriting())
        writeState(stream);
    else
        readState(stream, IsSending);
}

void StateSync::pauseReading() {
    // Gates only what a copy applies; writeState runs whatever the flag says.
    IsSending = false;
    schedule<&StateSync::StartSending>(kPauseSeconds);
}

void StateSync::StartSending() {
    IsSending = true;
}

}  // namespace dv::game
