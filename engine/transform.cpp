/*
 * Converts between local and world values by recursing up through the parents, caching nothing, so
 * a moved parent shows at once in its children's world values.
 */
#include "engine/transform.h"

#include "engine/object.h"

namespace dv::engine {

Vec3 Transform::position() const {
    const SceneObject* p = owner_->parent();
    return p ? p->transform.transformPoint(localPosition) : localPosition;
}

void Transform::setPosition(Vec3 world) {
    const SceneObject* p = owner_->parent();
    // Under an unrotated parent at x = 10 with scale 2, world x = 14 is stored as 2.
    localPosition = p ? p->transform.inverseTransformPoint(world) : world;
}

Quat Transform::rotation() const {
    const SceneObject* p = owner_->parent();
    return p ? p->transform.rotation() * localRotation : localRotation;
}

void Transform::setRotation(Quat world) {
    const SceneObject* p = owner_->parent();
    // The inverse goes on the left to cancel the parent's factor in rotation(); quaternion
    // products depend on order.
    localRotation = p ? p->transform.rotation().inverse() * world : world;
}

Vec3 Transform::lossyScale() const {
    const SceneObject* p = owner_->parent();
    return p ? Vec3::scale(p->transform.lossyScale(), localScale) : localScale;
}

Vec3 Transform::transformPoint(Vec3 local) const { return position() + rotation() * Vec3::scale(lossyScale(), local); }

Vec3 Transform::inverseTransformPoint(Vec3 world) const {
    Vec3 s = lossyScale();
    Vec3 r = rotation().inverse() * (world - position());
    // An axis scaled to zero cannot be inverted, so it yields 0 instead of infinity or NaN.
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    return {div(r.x, s.x), div(r.y, s.y), div(r.z, s.z)};
}

}  // namespace dv::engine
