/*
 * Tells Physics whenever a body is switched on or off, and gives the mover's bounds in world
 * space.
 */
#include "engine/physics/body.h"

#include "engine/physics/physics.h"
#include "engine/world.h"

namespace dv::engine {

void Rigidbody::onEnable() {
    world().system<Physics>().bodyChanged(gameObject());
}
void Rigidbody::onDisable() {
    world().system<Physics>().bodyChanged(gameObject());
}

unsigned CharacterMover::move(Vec3 delta) {
    if (!isActiveAndEnabled()) return kCollidedNone;
    return world().system<Physics>().moveCharacter(*this, delta);
}

Aabb CharacterMover::worldBounds() const {
    Vec3 scale = transform().lossyScale();
    Vec3 s{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    // With radius 0.5, height 2 and scale (1, 1, 3), r is 1.5 and the height rises to 3, since a
    // capsule is at least two radii tall.
    float r = radius * std::max(s.x, s.z);
    float h = std::max(height * s.y, 2 * r);
    return Aabb::fromCenter(transform().position() + Vec3::scale(scale, center), {r, h * 0.5f, r});
}

void CharacterMover::onEnable() {
    world().system<Physics>().bodyChanged(gameObject());
}
void CharacterMover::onDisable() {
    // move() does nothing while switched off, so it would not refresh this.
    grounded_ = false;
    world().system<Physics>().bodyChanged(gameObject());
}

}  // namespace dv::engine
