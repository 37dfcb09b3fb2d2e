#pragma once
// Moving bodies: a Rigidbody marks an object (and its children) as moved by scripts, and a
// CharacterMover is a capsule that walks and slides along solid boxes. Either one makes the
// colliders on its object and below it moving colliders (see collider.h): triggers pair a moving
// collider with static ones and with the moving colliders of other bodies.
#include "engine/component.h"
#include "engine/physics/aabb.h"

namespace dv::engine {

// Kinematic: scripts set its position; the physics system applies no forces.
class Rigidbody final : public Component {
  public:
    void onEnable() override;
    void onDisable() override;
};

enum CollisionFlags : unsigned {
    kCollidedNone = 0,
    kCollidedSides = 1,
    kCollidedAbove = 2,
    kCollidedBelow = 4,
};

// A capsule of `radius` and `height` around `center` (object space, scaled by the lossy scale:
// the radius by the larger of x and z, the height by y). Against boxes it is resolved as its
// bounding box, one axis at a time (y, then x, then z): it stops flush at a solid box and slides
// along it, walls and floors are exact, box corners are square. It is not a trigger volume of its
// own (give the object a BoxCollider for that), it does not climb steps and does not fall; a mover
// that starts inside a box is not pushed out and may move out of it freely.
class CharacterMover final : public Component {
  public:
    float radius = 0.5f;
    float height = 2.0f;
    Vec3 center{0, 1, 0};

    // Moves the object by up to `delta`, stopping at solid (non-trigger) boxes other than its
    // own. Returns the CollisionFlags of this move; does nothing while switched off.
    unsigned move(Vec3 delta);
    // A solid box lies directly under the capsule (within kGroundProbe) after the last move.
    bool isGrounded() const { return grounded_; }
    unsigned collisionFlags() const { return flags_; }
    Aabb worldBounds() const;

    static constexpr float kGroundProbe = 0.02f;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class Physics;
    bool grounded_ = false;
    unsigned flags_ = kCollidedNone;
};

}  // namespace dv::engine
