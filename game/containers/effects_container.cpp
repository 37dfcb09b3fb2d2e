/*
 * Effects are kept as functions that build a fresh object tree under a given parent.
 * particleTemplate makes such functions from a few settings, useDefaults stores them in the
 * container's fields, and spawnEffect runs one under an inactive staging object, strips its sound
 * if asked, then moves the result to its final parent. Creation only publishes the container: a
 * field that neither useDefaults nor the scene has set is an empty std::function, and calling it
 * throws std::bad_function_call.
 */
#include "game/containers/effects_container.h"

#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/world.h"

namespace dv::game {

EffectTemplate particleTemplate(std::string name, float seconds, bool loop, std::string sound, EffectSound how) {
    // The settings are captured by value, so the template stays usable after this call returns and
    // can be run many times.
    return [name = std::move(name), seconds, loop, sound = std::move(sound), how](
               engine::World& world, engine::SceneObject& parent) -> engine::SceneObject& {
        auto& effect = world.createObject(name, &parent);
        auto& particles = effect.addComponent<engine::ParticleEffect>();
        particles.duration = seconds;
        particles.loop = loop;
        particles.playOnAwake = true;
        if (!sound.empty()) {
            auto& holder = world.createObject("Sound", &effect);
            auto& source = holder.addComponent<engine::AudioSource>(sound);
            source.playOnAwake = true;
            // The sound loops by `how` alone, not by `loop`: fireballCommonAllEffect repeats its
            // particles but plays its clip once, while slowEffect repeats both.
            source.loop = how == EffectSound::Held;
        }
        return effect;
    };
}

engine::SceneObject& spawnEffect(engine::World& world, const EffectTemplate& templ,
                                 engine::SceneObject* parent, bool silent, engine::Vec3 position) {
    // Built under a switched-off holder, so nothing in it plays before it is silenced.
    auto& staging = world.createObject("EffectStaging");
    staging.setActive(false);
    engine::SceneObject& effect = templ(world, staging);
    if (silent) {
        std::vector<engine::AudioSource*> sources;
        // Gathered into a list first, so the tree is not changed while it is being searched.
        effect.getComponentsInChildren(sources, true);
        for (auto* s : sources) {
            // Switched off as well as destroyed, so the silence does not depend on when the
            // destruction takes effect.
            s->setEnabled(false);
            world.destroy(*s);
        }
    }
    // The effect has to leave the staging object before that is destroyed below, or it would go
    // with it.
    effect.setParent(parent, false);
    if (parent) {
        effect.transform.localPosition = {};
    } else {
        effect.transform.setPosition(position);
    }
    world.destroy(staging);
    return effect;
}

}  // namespace dv::game

EffectsContainer* EffectsContainer::Shared(dv::engine::World& world) {
    return world.shared<EffectsContainer>().get();
}

void EffectsContainer::onCreate() {
    world().shared<EffectsContainer>() = this;
}

void EffectsContainer::useDefaults() {
    using dv::game::particleTemplate;
    fireballCommonAllEffect = particleTemplate("fireballCommonAllEffect", 4.0f, true, "FireAllBurst");
    frostCommonAllEffect = particleTemplate("frostCommonAllEffect", 6.0f, true, "FrostAllBurst");
    speedEffect = particleTemplate("speedEffect", 4.0f, true);
    blueParticleEffect = particleTemplate("blueParticleEffect", 4.0f, true, "ChainCast");
    silenceCommonEffect = particleTemplate("silenceCommonEffect", 4.0f, true, "ShadowCast");
    silenceCommonAll = particleTemplate("silenceCommonAll", 4.0f, true, "ShadowCastAll");
    using dv::game::EffectSound;
    slowEffect = particleTemplate("slowEffect", 8.0f, true, "ChainHold", EffectSound::Held);
    silenceCommonRemote = particleTemplate("silenceCommonRemote", 8.0f, true, "ShadowHold", EffectSound::Held);
    bossSlowEffect = particleTemplate("bossSlowEffect", 8.0f, true, "ChainHold", EffectSound::Held);
    // The warning circle removes itself: it shows while an attack is on its way.
    damageIndicator = [](dv::engine::World& world,
                         dv::engine::SceneObject& parent) -> dv::engine::SceneObject& {
        auto& circle = world.createObject(std::string(kDamageCircle), &parent);
        auto& particles = circle.addComponent<dv::engine::ParticleEffect>();
        particles.duration = 2.0f;
        // The delay equals the particle duration above; change the two together.
        world.destroy(circle, 2.0f);
        return circle;
    };
}
