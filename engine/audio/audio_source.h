#pragma once
// A sound source on an object: a clip, a volume, mute and loop. Sounds run in real time (the
// time scale does not slow them). A source that is switched off, or whose object is inactive,
// plays nothing; switching it off stops it. Every play is written to the world's AudioLog and
// kept here (the last kHistory plays).
#include <deque>
#include <string>

#include "engine/audio/audio_log.h"
#include "engine/component.h"

namespace dv::engine {

class AudioSource final : public Component {
  public:
    AudioSource() = default;
    explicit AudioSource(std::string clipName) : clip(std::move(clipName)) {}

    std::string clip;
    float volume = 1.0f;  // 0..1
    bool mute = false;    // plays silently
    bool loop = false;
    bool playOnAwake = false;  // play whenever the source is switched on

    // Starts the clip from its beginning (restarting it if it plays). False, and nothing
    // recorded, when the source is switched off or has no clip.
    bool play() { return playDelayed(0); }
    bool playDelayed(float seconds);
    void stop() { playing_ = false; }
    // From play until the clip's length (AudioClips) has passed; a looping clip until stopped.
    bool isPlaying() const;

    // The log's number of this source's latest play (AudioLog), while it plays; 0 otherwise.
    std::uint64_t currentPlay() const { return isPlaying() ? currentPlay_ : 0; }
    int playCount() const { return playCount_; }
    const std::deque<SoundPlay>& plays() const { return plays_; }
    static constexpr std::size_t kHistory = 16;

    void onEnable() override;
    void onDisable() override { stop(); }

  private:
    bool playing_ = false;
    double endsAt_ = 0;
    int playCount_ = 0;
    std::uint64_t currentPlay_ = 0;
    std::deque<SoundPlay> plays_;
};

}  // namespace dv::engine
