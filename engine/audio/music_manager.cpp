/*
 * Keeps a list of music entries, at most one of them not fading out, and moves them along once per
 * frame. play() and the stop calls add, drop or mark entries at once; afterRoutines() then ends
 * delays, advances positions, lowers fading volumes and removes tracks whose fade is over. Delays
 * and fades are stored as points in real time, so each frame compares them with the clock instead
 * of counting down.
 */
#include "engine/audio/music_manager.h"

#include <algorithm>

#include "engine/world.h"

namespace dv::engine {

namespace {
// Slack in seconds, so that floating-point rounding does not put off a delay or fade due on this
// frame to the next one.
constexpr double kTimeEpsilon = 1e-6;
}

void MusicManager::addItem(std::string name, std::string clip) {
    if (clip.empty()) clip = name;
    items_[std::move(name)] = std::move(clip);
}

MusicManager::Entry* MusicManager::find(std::string_view name) {
    for (auto& e : entries_)
        if (e.track.name == name) return &e;
    return nullptr;
}

const MusicManager::Entry* MusicManager::find(std::string_view name) const {
    for (auto& e : entries_)
        if (e.track.name == name) return &e;
    return nullptr;
}

bool MusicManager::play(std::string_view name, float volume, float delaySeconds, bool fromStart) {
    auto item = items_.find(name);
    if (item == items_.end()) {
        world().log().warning("music", "no music item '{}'", name);
        return false;
    }
    double now = world().clock().realTime();
    // One piece of music at a time; tracks already fading out finish their fade.
    std::erase_if(entries_, [&](const Entry& e) { return e.track.name != name && !e.track.fadingOut; });
    // Looked up only after the erase, which shifts entries and would leave an earlier pointer
    // dangling. A fading track of this name survives the erase and is reused, its fade cancelled
    // below.
    Entry* e = find(name);
    if (!e) {
        entries_.push_back({});
        e = &entries_.back();
        e->track.name = item->first;
        e->track.clip = item->second;
        fromStart = true;
    }
    e->level = std::clamp(volume, 0.0f, 1.0f);
    e->track.volume = e->level;
    e->track.fadingOut = false;
    e->fadeStart = e->fadeEnd = 0;
    // Without fromStart an existing entry keeps its position, or the delay it is still waiting
    // out, and delaySeconds is ignored.
    if (fromStart) {
        e->track.position = 0;
        e->track.start = nextStart_++;
        e->startsAt = now + std::max(delaySeconds, 0.0f);
        e->track.waiting = delaySeconds > 0;
    }
    return true;
}

void MusicManager::beginFade(Entry& e, float seconds) {
    double now = world().clock().realTime();
    e.track.fadingOut = true;
    e.fadeStart = now;
    e.fadeEnd = now + seconds;
    e.fadeFrom = e.track.volume;
}

void MusicManager::stop(std::string_view name, float fadeOutSeconds) {
    Entry* e = find(name);
    if (!e) return;
    // A waiting track has not sounded yet, so it is dropped without a fade.
    if (fadeOutSeconds <= 0 || e->track.waiting) {
        std::erase_if(entries_, [&](const Entry& x) { return x.track.name == name; });
        return;
    }
    // A repeated stop leaves a running fade on its first schedule.
    if (!e->track.fadingOut) beginFade(*e, fadeOutSeconds);
}

void MusicManager::stopAll(float fadeOutSeconds) {
    if (fadeOutSeconds <= 0) {
        entries_.clear();
        return;
    }
    std::erase_if(entries_, [](const Entry& e) { return e.track.waiting; });
    for (auto& e : entries_)
        if (!e.track.fadingOut) beginFade(e, fadeOutSeconds);
}

void MusicManager::setGlobalVolume(float volume) {
    globalVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void MusicManager::afterRoutines() {
    double now = world().clock().realTime();
    float dt = world().clock().unscaledDeltaTime();
    std::erase_if(entries_, [&](Entry& e) {
        float step = dt;
        if (e.track.waiting) {
            if (now + kTimeEpsilon < e.startsAt) return false;
            e.track.waiting = false;
            // With the delay over at 10.00 and the clock at 10.01, the position gains 0.01 rather
            // than the whole frame.
            step = static_cast<float>(now - e.startsAt);  // the part of the frame after the delay
        }
        if (!paused_) e.track.position += step;
        if (e.track.fadingOut) {
            if (now + kTimeEpsilon >= e.fadeEnd) return true;  // faded to 0: over
            // The check above has already returned once the end is reached, so the divisor stays
            // positive. A 2 second fade from 0.8 begun at 10 has f = 0.25 at 11.5, giving volume
            // 0.2.
            double f = (e.fadeEnd - now) / (e.fadeEnd - e.fadeStart);
            e.track.volume = static_cast<float>(e.fadeFrom * f);
        }
        return false;
    });
}

bool MusicManager::isPlaying(std::string_view name) const {
    const Entry* e = find(name);
    return e && !e->track.waiting;
}

bool MusicManager::isFadingOut(std::string_view name) const {
    const Entry* e = find(name);
    return e && e->track.fadingOut;
}

float MusicManager::volume(std::string_view name) const {
    const Entry* e = find(name);
    return e && !e->track.waiting ? e->track.volume : 0.0f;
}

float MusicManager::audibleVolume(std::string_view name) const {
    return paused_ ? 0.0f : volume(name) * globalVolume_;
}

std::vector<MusicManager::Track> MusicManager::tracks() const {
    std::vector<Track> out;
    for (const auto& e : entries_) out.push_back(e.track);
    return out;
}

}  // namespace dv::engine
