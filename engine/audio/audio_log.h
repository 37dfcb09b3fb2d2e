#pragma once
// Every sound a world's audio sources started, newest last: what tests check and what the front
// end turns into sound (it polls since(lastSeq) each frame). Keeps the last kCapacity entries.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ref.h"
#include "engine/system.h"

namespace dv::engine {

class AudioSource;

struct SoundPlay {
    std::uint64_t seq = 0;  // 1, 2, ... in the order the plays were asked for
    std::string clip;
    std::string object;  // name of the source's object
    float volume = 1;    // 0..1
    bool muted = false;  // a muted source plays silently: recorded, not heard
    bool loop = false;
    double startsAt = 0;  // real time the sound begins (after any delay)
    float length = 0;     // seconds of one pass of the clip
    // The source that asked for it: a looping play lasts while this is still its source's
    // current play (AudioSource::currentPlay) and the source plays.
    Ref<AudioSource> source;
};

class AudioLog final : public WorldSystem {
  public:
    explicit AudioLog(World& world) : WorldSystem(world) {}

    static constexpr std::size_t kCapacity = 512;

    std::uint64_t record(SoundPlay play);
    const std::deque<SoundPlay>& recent() const { return recent_; }
    std::vector<SoundPlay> since(std::uint64_t seq) const;
    std::uint64_t total() const { return nextSeq_ - 1; }
    // Plays of the clip among the recent entries.
    int count(std::string_view clip) const;

  private:
    std::deque<SoundPlay> recent_;
    std::uint64_t nextSeq_ = 1;
};

}  // namespace dv::engine
