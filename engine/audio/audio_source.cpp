/*
 * Starts a play by copying the source's settings into a SoundPlay for the world's log and its own
 * history, then works out isPlaying() from the clock on demand.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/audio/audio_clips.h"
#include "engine/world.h"

namespace dv::engine {

bool AudioSource::playDelayed(float seconds) {
    if (!isActiveAndEnabled() || clip.empty()) return false;
    SoundPlay p;
    p.clip = clip;
    p.object = gameObject().name();
    p.volume = std::clamp(volume, 0.0f, 1.0f);
    p.muted = mute;
    p.loop = loop;
    p.startsAt = world().clock().realTime() + std::max(seconds, 0.0f);
    p.length = world().system<AudioClips>().length(clip);
    p.source = this;
    // Started at 10 with a 0.5 second delay, a 2 second clip ends at 12.5; the delay already
    // counts as playing.
    endsAt_ = p.startsAt + p.length;
    playing_ = true;
    ++playCount_;
    p.seq = currentPlay_ = world().system<AudioLog>().record(p);
    plays_.push_back(std::move(p));
    if (plays_.size() > kHistory) plays_.pop_front();
    return true;
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !isActiveAndEnabled()) return false;
    return loop || world().clock().realTime() < endsAt_;
}

void AudioSource::onEnable() {
    if (playOnAwake) play();
}

}  // namespace dv::engine
