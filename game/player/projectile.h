#pragma once
// HomingProjectile: a bolt that flies to a target object, turning towards it each frame, and
// reports its hit. It carries what the game needs to know about it - the type word ("fire",
// "frost", "electric") and the sender's number (the shooter's view id; 99 for the boss) - and
// tells its owner through two hooks: each frame of the flight, and once on reaching the target.
// It removes itself after the hit, when its target is gone, or after its longest flight.
// Flight runs in game time.
#include <functional>
#include <string>

#include "engine/component.h"
#include "engine/math.h"

namespace dv::game {

class HomingProjectile : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> target;
    std::string type;
    int sender = 0;
    float speed = 24.0f;                 // units per second
    float hitRadius = 0.5f;              // the hit counts this close to the aim point
    float maxFlightSeconds = 8.0f;       // a bolt that cannot catch its target fades out
    engine::Vec3 aimOffset{0, 1.0f, 0};  // aims at the chest, not the feet

    std::function<void(HomingProjectile&)> onFlight;
    std::function<void(HomingProjectile&)> onHit;

    void onFrame() override;

    engine::Vec3 aimPoint() const;
    float distanceToTarget() const;
    bool hasHit() const { return hit_; }

    // Copies the settings of a template projectile (not its target, sender or hooks).
    void copySettings(const HomingProjectile& from);

  private:
    bool hit_ = false;
    float flight_ = 0;
};

}  // namespace dv::game
