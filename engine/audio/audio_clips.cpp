/*
 * Stores clip lengths by name and answers lookups, with the default length standing in for names
 * never added.
 */
#include "engine/audio/audio_clips.h"

#include "engine/log.h"

namespace dv::engine {

void AudioClips::add(std::string name, float seconds) {
    // Written as a negated comparison so that NaN is rejected too; seconds <= 0 would let it
    // through.
    if (name.empty() || !(seconds > 0)) {
        log::warning("audio", "clip '{}' not registered: its length {:g} is not positive", name, seconds);
        return;
    }
    lengths_[std::move(name)] = seconds;
}

std::optional<float> AudioClips::find(std::string_view name) const {
    auto it = lengths_.find(name);
    if (it == lengths_.end()) return std::nullopt;
    return it->second;
}

float AudioClips::length(std::string_view name) const {
    return find(name).value_or(defaultLength_);
}

}  // namespace dv::engine
