/*
 * Swaps an object for a separate, short-lived burst at the same position; the object itself is
 * only switched off, not destroyed, and the burst is removed after the same time it plays.
 */
#include "game/track/mesh_explosion.h"

#include "engine/audio/particle_effect.h"
#include "engine/world.h"

namespace dv::game {

engine::SceneObject& explodeObject(engine::SceneObject& object) {
    engine::World& world = object.world();
    auto& pieces = world.createObject(object.name() + " pieces");
    pieces.transform.setPosition(object.transform.position());
    auto& burst = pieces.addComponent<engine::ParticleEffect>();
    burst.duration = kExplosionPiecesSeconds;
    burst.playOnAwake = false;
    burst.play();
    object.setActive(false);
    world.destroy(pieces, kExplosionPiecesSeconds);
    return pieces;
}

}  // namespace dv::game
