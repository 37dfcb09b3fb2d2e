#pragma once
// BossSync: streams the boss's animation state and health from the master client (the owner of
// the boss's scene view) to the other clients, which apply the state to the boss animator when
// it is not in a transition on layer 0. StopSendingBoss pauses the reading for one second like
// PlayerSync's StopSending; nothing in the game sends it, so it is a local call only.
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "services/net/view_stream.h"

class BossController;

class BossSync : public dv::engine::Component, public dv::services::net::StreamObserver {
  public:
    static constexpr float kPauseSeconds = 1.0f;

    std::vector<dv::engine::Ref<dv::engine::Component>> localScripts;
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> localObjects;
    bool IsSending = false;

    void onStart() override;
    void onSerializeView(dv::services::net::ViewStream& stream) override;

    void StopSendingBoss();
    void StartSending();

  private:
    BossController* controller() const;
};
