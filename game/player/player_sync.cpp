/*
 * Moves a runner's state name between its owner and the copies: the owner's write puts one string
 * into the stream, and the copy's read stores it on the runner and may start its animation.
 */
#include "game/player/player_sync.h"

#include "engine/world.h"
#include "game/player/player_controller.h"

Player_Controller* PlayerSync::controller() const {
    return gameObject().getComponent<Player_Controller>();
}

void PlayerSync::onCreate() {
    receive<"StopSending", &PlayerSync::StopSending>();
}

// The runner's own camera follows the runner of this client only.
void PlayerSync::onOwnerStart() {
    if (auto* camera = gameObject().findChild("Camera")) camera->setActive(true);
}

void PlayerSync::writeState(dv::services::net::ViewStream& stream) {
    Player_Controller* runner = controller();
    // A missing runner still sends one empty string, so each write matches the single read on the
    // other side.
    stream.sendNext(runner ? runner->player_State : std::string());
}

void PlayerSync::readState(dv::services::net::ViewStream& stream, bool apply) {
    Player_Controller* runner = controller();
    auto state = stream.receiveNext<std::string>();
    if (!state || !apply || !runner) return;  // paused: the value is read and dropped
    runner->player_State = *state;
    auto* animator = runner->player_animator.get();
    // A state that arrives during a transition is stored without a cross-fade; a later applied
    // read can still play it.
    if (!animator || !animator->isInTransition(0)) runner->changePlayerAnimState();
}
