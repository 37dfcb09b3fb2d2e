#pragma once
// EffectsContainer: the race scene's shared effect templates - what a common skill shows on its
// caster and its victims, the incoming-attack warning circle and the boss's slow effect.
// Published as Shared when created. A template builds a fresh instance under the parent it is
// given; spawn() makes one, silenced first when asked (its audio sources removed before it can
// play).
#include <functional>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/math.h"

namespace dv::game {
// Builds one instance of a template under `parent` and returns it.
using EffectTemplate = std::function<engine::SceneObject&(engine::World&, engine::SceneObject& parent)>;

// How an effect's sound plays: once as it appears, or held - looping for as long as the effect
// lasts (the slow and silence holds).
enum class EffectSound { Once, Held };

// A template of a plain particle effect: an object `name` with a particle system (looping
// when `loop`, else one emission of `seconds`) and, when `sound` is not empty, a child "Sound"
// whose audio source plays that clip as the effect appears.
EffectTemplate particleTemplate(std::string name, float seconds, bool loop, std::string sound = {},
                                EffectSound how = EffectSound::Once);

// Makes an instance of `templ`. With `silent` its audio sources are destroyed before it becomes
// active, so it shows without a sound. With a parent it sits at the parent's origin; without one
// it stands at `position` in the world.
engine::SceneObject& spawnEffect(engine::World& world, const EffectTemplate& templ,
                                 engine::SceneObject* parent, bool silent, engine::Vec3 position = {});
}  // namespace dv::game

class EffectsContainer : public dv::engine::Component {
  public:
    // The name every instance of the warning circle carries: the projectile rule looks for it.
    static constexpr std::string_view kDamageCircle = "Damage Circle(Clone)";

    dv::game::EffectTemplate fireballCommonAllEffect, frostCommonAllEffect, speedEffect, blueParticleEffect,
        silenceCommonEffect, silenceCommonAll, slowEffect, silenceCommonRemote, damageIndicator,
        bossSlowEffect;

    static EffectsContainer* Shared(dv::engine::World& world);
    void onCreate() override;

    // The templates the race scene uses unless it sets its own.
    void useDefaults();
};
