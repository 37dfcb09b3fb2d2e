#pragma once
// StateSync: an observed stream of one object's state from its owner to every copy, the shape
// PlayerSync (the runner) and BossSync (the boss) share. On a copy the owner-only parts are
// switched off at the start; the owner writes the state, a copy reads it and applies it while
// IsSending. A pause (StopSending, StopSendingBoss) makes the copy read and drop the stream for
// kPauseSeconds, so a state chosen on this client (a hit) is not overwritten at once.
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "services/net/view_stream.h"

namespace dv::game {

class StateSync : public engine::Component, public services::net::StreamObserver {
  public:
    static constexpr float kPauseSeconds = 1.0f;

    // The parts only the owner runs: switched off on copies.
    std::vector<engine::Ref<engine::Component>> localScripts;
    std::vector<engine::Ref<engine::SceneObject>> localObjects;
    bool IsSending = false;

    void onStart() override;
    void onSerializeView(services::net::ViewStream& stream) final;
    void StartSending();

  protected:
    // `name` names the component in the log.
    explicit StateSync(std::string_view name) : name_(name) {}
    // Stops applying what arrives for kPauseSeconds.
    void pauseReading();
    // The owner's side of the stream.
    virtual void writeState(services::net::ViewStream& stream) = 0;
    // A copy's side: reads every value, and applies them only when `apply`.
    virtual void readState(services::net::ViewStream& stream, bool apply) = 0;
    // The owner's own start (the runner's camera).
    virtual void onOwnerStart() {}

  private:
    std::string_view name_;
};

}  // namespace dv::game
