/*
 * Passes a collider's switching on and off and its re-reading to the Physics system of its world,
 * and works out a box's world bounds.
 */
#include "engine/physics/collider.h"

#include "engine/physics/physics.h"
#include "engine/world.h"

namespace dv::engine {

Component* Collider::attachedBody() const {
    return world().system<Physics>().bodyOf(*this);
}

void Collider::remove() {
    setEnabled(false);
    world().destroy(*this);
}

void Collider::syncTransform() {
    world().system<Physics>().sync(*this);
}

void Collider::onEnable() {
    world().system<Physics>().add(*this);
}
void Collider::onDisable() {
    world().system<Physics>().remove(*this);
}

Aabb BoxCollider::worldBounds() const {
    Vec3 scale = transform().lossyScale();
    Vec3 c = transform().position() + Vec3::scale(scale, center);
    Vec3 s = Vec3::scale(scale, size);
    // A negative scale would swap min and max: scale -2 and size 3 give a half extent of 3.
    return Aabb::fromCenter(c, Vec3{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)} * 0.5f);
}

}  // namespace dv::engine
