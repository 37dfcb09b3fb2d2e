/*
 * Flies a bolt frame by frame: it checks the target and flight time, runs the flight hook, steps
 * towards the aim point, then reports a hit within the radius and destroys the bolt.
 */
#include "game/player/projectile.h"

#include "engine/clock.h"
#include "engine/world.h"

namespace dv::game {

engine::Vec3 HomingProjectile::aimPoint() const {
    auto* t = target.get();
    // Without a target this is the bolt's own position, giving distance 0, so onFrame must rule
    // out a missing target before testing for a hit.
    return t ? t->transform.position() + aimOffset : transform().position();
}

float HomingProjectile::distanceToTarget() const {
    return engine::Vec3::distance(transform().position(), aimPoint());
}

void HomingProjectile::copySettings(const HomingProjectile& from) {
    speed = from.speed;
    hitRadius = from.hitRadius;
    maxFlightSeconds = from.maxFlightSeconds;
    aimOffset = from.aimOffset;
}

void HomingProjectile::onFrame() {
    if (hit_) return;
    if (!target || flight_ > maxFlightSeconds) {
        world().destroy(gameObject());
        return;
    }
    float dt = clock().deltaTime();
    flight_ += dt;
    if (onFlight) onFlight(*this);
    if (!target) {  // the hook may have ended the flight
        world().destroy(gameObject());
        return;
    }
    transform().setPosition(engine::Vec3::moveTowards(transform().position(), aimPoint(), speed * dt));
    if (distanceToTarget() > hitRadius) return;
    // Set before the hook runs, so hasHit() is already true inside onHit.
    hit_ = true;
    if (onHit) onHit(*this);
    world().destroy(gameObject());
}

}  // namespace dv::game
