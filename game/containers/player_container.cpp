/*
 * Publishes the player component as the world's shared one and keeps its object alive across scene
 * changes.
 */
#include "game/containers/player_container.h"

#include "engine/world.h"

PlayerContainer* PlayerContainer::Shared(dv::engine::World& world) {
    return world.shared<PlayerContainer>().get();
}

void PlayerContainer::onCreate() {
    world().shared<PlayerContainer>() = this;
    gameObject().setKeepAcrossScenes(true);  // the current player outlives every scene
}
