#pragma once
// Makes the world's sound audible through SDL2_mixer: each frame it plays the clips the world's
// audio sources started since the last frame (engine/audio's play log) and keeps the music
// manager's tracks playing at their volumes (fades, the global volume, pause). The "Sound" and
// "Music" preferences switch each off; muted sources and silent volumes are not played. A
// looping source's clip plays round and round until the source stops, plays again, is switched
// off or goes (or the sound is switched off). Every clip and music item is synthesised
// (sound_synth.h) the first time it is needed.
//
// Where no sound device opens, SDL's "dummy" driver takes its place: the game runs the same,
// unheard. played() is what the mixer actually started, for tests and the log ("sound: ...").
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_log.h"

struct Mix_Chunk;

namespace dv::engine {
class World;
}

namespace dv::render {

struct PlayedSound {
    enum class Kind { Clip, Music, LoopStopped };
    Kind kind = Kind::Clip;
    std::string name;
    bool loop = false;
};

class SoundMixer {
  public:
    SoundMixer();
    ~SoundMixer();
    SoundMixer(const SoundMixer&) = delete;
    SoundMixer& operator=(const SoundMixer&) = delete;

    // Opens the device (or the dummy driver); false with the reason only when even that fails.
    bool open(std::string& error);
    const std::string& driver() const { return driver_; }
    void update(engine::World& world);
    const std::vector<PlayedSound>& played() const { return played_; }
    // Looping clips playing now, by clip name.
    std::vector<std::string> looping() const;

  private:
    struct Chunk;
    Chunk& chunk(const std::string& name, bool music);
    void playClips(engine::World& world, bool soundOn);
    void playMusic(engine::World& world, bool musicOn);
    void record(PlayedSound::Kind kind, const std::string& name, bool loop = false);  // played
    void stopEndedLoops(bool soundOn, double now);

    bool open_ = false;
    int rate_ = 0;
    std::string driver_;
    std::uint64_t lastSeq_ = 0;
    std::vector<engine::SoundPlay> pending_;  // asked for with a delay not yet over
    std::map<std::string, std::unique_ptr<Chunk>> chunks_;
    // The music channels by the track's start number (engine MusicManager::Track::start).
    std::map<std::uint64_t, int> musicChannels_;
    // The channels playing a looping clip, with the play they belong to and when it began
    // (real time).
    struct Loop {
        engine::SoundPlay play;
        double since = 0;
    };
    std::map<int, Loop> loops_;
    std::vector<PlayedSound> played_;
};

}  // namespace dv::render
