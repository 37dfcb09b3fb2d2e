/*
 * Tracks whether an effect is emitting from its start time and duration in game time, so a
 * one-shot effect ends without any per-frame update, and applies play or stop to a whole object
 * tree.
 */
#include "engine/audio/particle_effect.h"

#include <vector>

#include "engine/world.h"

namespace dv::engine {

bool ParticleEffect::play() {
    if (!isActiveAndEnabled()) return false;
    if (isPlaying()) return true;
    playing_ = true;
    startedAt_ = world().clock().gameTime();
    ++playCount_;
    return true;
}

bool ParticleEffect::isPlaying() const {
    if (!playing_ || !isActiveAndEnabled()) return false;
    return loop || world().clock().gameTime() < startedAt_ + duration;
}

int ParticleEffect::playAll(SceneObject& root, bool includeInactive) {
    std::vector<ParticleEffect*> effects;
    root.getComponentsInChildren(effects, includeInactive);
    int n = 0;
    // Effects that were already playing count too, since play() returns true for them.
    for (auto* e : effects) n += e->play() ? 1 : 0;
    return n;
}

int ParticleEffect::stopAll(SceneObject& root, bool includeInactive) {
    std::vector<ParticleEffect*> effects;
    root.getComponentsInChildren(effects, includeInactive);
    for (auto* e : effects) e->stop();
    // Counts the effects found, whether or not they were playing.
    return static_cast<int>(effects.size());
}

void ParticleEffect::onEnable() {
    if (playOnAwake) play();
}

}  // namespace dv::engine
