#pragma once
// The game's rule for a homing projectile in a race: the incoming-attack warning as it closes in
// and what its hit does. Every client flies its own copy of a bolt; at most one client applies the
// hit - for the boss's bolts (sender 99) the client that owns the target, for a runner's bolts the
// client that owns the shooter (the master for a bot). Every copy of a bolt names its shooter.
//
// A hit on the boss target has the boss credit the shooter with 200 (GiveScore) and sends the boss its damage
// and the bolt's effect; a hit on a runner pauses its stream, stuns it through TakeDamage (naming the
// shooter, or "boss"/"Boss") and sends the bolt's effect.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace dv::game {

class HomingProjectile;

class ProjectileRule : public engine::Component {
  public:
    static constexpr int kBossSender = 99;
    static constexpr float kWarningDistance = 50.0f;

    bool warned = false;

    // Each frame of the flight: one warning for the target's owner while no warning circle shows.
    void approach(HomingProjectile& projectile);
    // On reaching the target.
    void applyHit(HomingProjectile& projectile);

    // The skill number a runner hit by a bolt of this type is told: 2 fire, 3 frost, 8 electric.
    static int skillNumberOf(std::string_view type);
    // This client applies the hit of a bolt from `sender` at the target with view `targetViewId`.
    static bool appliesHere(engine::World& world, int sender, int targetViewId);
};

// Launches a bolt at `target` from `from`: a fresh object with a HomingProjectile (the template's
// settings when one is given) and the rule, named after the template.
engine::SceneObject& launchProjectile(engine::World& world, const engine::SceneObject* templ,
                                      engine::Vec3 from, engine::SceneObject& target, std::string type,
                                      int sender);

}  // namespace dv::game
