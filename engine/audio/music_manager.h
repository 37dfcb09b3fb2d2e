#pragma once
// The world's music (world.system<MusicManager>()): named items, one playing at a time, each at
// its own volume times the global volume; stop with a fade-out; pause and resume everything.
// Music runs in real time, so fades and delays ignore the time scale. It belongs to the world,
// not to a scene, so it carries on across scene loads. Headless it keeps the state that the
// front end plays (tracks()).
//
// Playing an item stops whatever else plays at once, except tracks that are fading out: those
// finish their fade under the new one. A stop with a fade lowers the track's volume linearly to
// 0 over the fade and then ends it; the track counts as playing until then.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace dv::engine {

class MusicManager final : public WorldSystem {
  public:
    explicit MusicManager(World& world) : WorldSystem(world) {}
    int order() const override { return 90; }
    void afterRoutines() override;

    // An item plays `clip` (the item's own name when empty), looping.
    void addItem(std::string name, std::string clip = {});
    bool hasItem(std::string_view name) const { return items_.find(name) != items_.end(); }

    // Starts the item at `volume` (0..1) after `delaySeconds`; an item that already plays keeps
    // its place unless fromStart. False, with a warning, for an unknown item.
    bool play(std::string_view name, float volume = 1.0f, float delaySeconds = 0, bool fromStart = true);
    void stop(std::string_view name, float fadeOutSeconds = 0);
    void stopAll(float fadeOutSeconds = 0);

    void setGlobalVolume(float volume);
    float globalVolume() const { return globalVolume_; }
    void pauseAll() { paused_ = true; }
    void resumeAll() { paused_ = false; }
    bool isPaused() const { return paused_; }

    // Playing (its delay over, not yet stopped); a track fading out still plays.
    bool isPlaying(std::string_view name) const;
    bool isFadingOut(std::string_view name) const;
    // The track's own volume with its fade applied; 0 when it does not play.
    float volume(std::string_view name) const;
    // What is heard: volume × global volume, 0 while paused.
    float audibleVolume(std::string_view name) const;

    struct Track {
        std::string name;
        std::string clip;
        float volume = 0;      // with its fade applied
        bool waiting = false;  // its delay has not passed yet
        bool fadingOut = false;
        double position = 0;      // seconds played (not advancing while paused)
        std::uint64_t start = 0;  // changes whenever the track starts over
    };
    std::vector<Track> tracks() const;

  private:
    struct Entry {
        Track track;
        float level = 0;      // the volume play() asked for
        double startsAt = 0;  // real time its delay ends
        double fadeStart = 0, fadeEnd = 0;
        float fadeFrom = 0;
    };
    Entry* find(std::string_view name);
    const Entry* find(std::string_view name) const;
    void beginFade(Entry& e, float seconds);

    std::map<std::string, std::string, std::less<>> items_;
    std::vector<Entry> entries_;
    float globalVolume_ = 1.0f;
    bool paused_ = false;
    std::uint64_t nextStart_ = 1;
};

}  // namespace dv::engine
