#include "game/player/player_sync.h"

#include "engine/world.h"
#include "game/player/player_controller.h"
#include "services/net/network_view.h"

Player_Controller* PlayerSync::controller() const {
    return gameObject().getComponent<Player_Controller>();
}

void PlayerSync::onCreate() {
    receive<"StopSending", &PlayerSync::StopSending>();
}

void PlayerSync::onStart() {
    IsSending = true;
    auto* view = gameObject().getComponent<dv::services::net::NetworkView>();
    if (!view) {
        log().error("net", "PlayerSync on {} has no network view", gameObject().name());
        return;
    }
    view->addObserved(*this);
    if (view->isMine()) {
        // The runner's own camera follows the runner of this client only.
        if (auto* camera = gameObject().findChild("Camera")) camera->setActive(true);
        return;
    }
    for (auto& c : localScripts)
        if (auto* script = c.get()) script->setEnabled(false);
    for (auto& o : localObjects)
        if (auto* object = o.get()) object->setActive(false);
}

void PlayerSync::onSerializeView(dv::services::net::ViewStream& stream) {
    Player_Controller* runner = controller();
    if (stream.isWriting()) {
        stream.sendNext(runner ? runner->player_State : std::string());
        return;
    }
    auto state = stream.receiveNext<std::string>();
    if (!state || !IsSending || !runner) return;  // paused: the value is read and dropped
    runner->player_State = *state;
    auto* animator = runner->player_animator.get();
    if (!animator || !animator->isInTransition(0)) runner->changePlayerAnimState();
}

void PlayerSync::StopSending() {
    IsSending = false;
    schedule<&PlayerSync::StartSending>(kPauseSeconds);
}

void PlayerSync::StartSending() {
    IsSending = true;
}
