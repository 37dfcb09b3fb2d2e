#pragma once
// A particle system on an object: play, stop, is playing. Headless it records its plays; the
// front end draws simple particles while it plays. Effects run in game time (the time scale
// slows them). Like common engines it plays when switched on if playOnAwake is set, and a
// switched-off effect (or one on an inactive object) is stopped and does not play.
#include "engine/component.h"

namespace dv::engine {

class ParticleEffect final : public Component {
  public:
    float duration = 5.0f;  // seconds of one emission
    bool loop = false;      // emits until stopped
    bool playOnAwake = true;

    // Starts emitting; an effect that is already playing goes on (no restart, not counted).
    bool play();
    void stop() { playing_ = false; }
    bool isPlaying() const;
    int playCount() const { return playCount_; }
    double lastPlayTime() const { return startedAt_; }  // game time of the last start

    // Every particle effect in the object and its children ("play every particle system
    // inside the object"). Inactive children are skipped unless includeInactive.
    static int playAll(SceneObject& root, bool includeInactive = false);
    static int stopAll(SceneObject& root, bool includeInactive = false);

    void onEnable() override;
    void onDisable() override { stop(); }

  private:
    bool playing_ = false;
    double startedAt_ = 0;
    int playCount_ = 0;
};

}  // namespace dv::engine
