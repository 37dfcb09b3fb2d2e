#pragma once
// Collision volumes. A collider is a component; while it is enabled and its object is active it
// takes part in trigger detection, line casts and the character mover's collisions.
//
// Static or moving: a collider moves with a body when a Rigidbody or CharacterMover sits on its
// object or on an ancestor (a runner's volume, the bot's look-ahead volume under the runner, a
// projectile). Moving colliders are re-read from their transform every physics step. Every other
// collider is static: it is read when it is switched on (at the next step or query), by a slow
// background sweep, and when syncTransform() is called. A script that moves a volume every frame
// gives it a Rigidbody, as it would in any engine.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/physics/aabb.h"

namespace dv::engine {

class Physics;

class Collider : public Component {
  public:
    // A trigger reports enter/exit and never blocks a mover.
    bool isTrigger = false;

    // The world box of this collider as its transform stands now.
    virtual Aabb worldBounds() const = 0;

    const std::string& tag() const { return gameObject().tag(); }
    bool compareTag(std::string_view t) const { return gameObject().compareTag(t); }
    // The Rigidbody or CharacterMover this collider moves with; null for a static collider or one
    // that is switched off.
    Component* attachedBody() const;
    // Switched on and known to the physics system.
    bool registered() const { return slot_ >= 0; }

    // Spends the volume: it stops at once (no further events, no exit) and the component is
    // destroyed at the end of the tick. world.destroy(collider) has the same effect.
    void remove();
    // Reads the collider again now: after a script moved a static collider, or put it under a
    // body (the background sweep would find either, only later).
    void syncTransform();

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Physics;
    int slot_ = -1;  // the physics system's record of this collider, -1 when switched off
};

// A box: `center` and `size` in the object's space, scaled by the lossy scale and placed at the
// object's world position. Rotation is ignored: boxes stay axis-aligned in world space, which is
// what a straight course along z needs and keeps every test exact.
class BoxCollider final : public Collider {
  public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, bool trigger = false, Vec3 center = {}) : center(center), size(size) {
        isTrigger = trigger;
    }

    Vec3 center{};
    Vec3 size{1, 1, 1};

    Aabb worldBounds() const override;
};

}  // namespace dv::engine
