#pragma once
// PlayerSync: streams a runner's state name from its owner to every copy. The owner writes
// Player_Controller.player_State; a copy stores what arrives and, when its animator is not in a
// transition on layer 0, applies it to the animation. StopSending (a remote call the attacker
// sends just before TakeDamage) makes copies ignore the stream for one second, so every client
// keeps the hit animation the damage handler chose.
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "game/networking/catalogue_receiver.h"
#include "services/net/view_stream.h"

class Player_Controller;

class PlayerSync : public dv::engine::Component,
                   public dv::services::net::StreamObserver,
                   public dv::game::CatalogueReceiver<PlayerSync> {
  public:
    static constexpr std::string_view kReceiver = "PlayerSync";
    static constexpr float kPauseSeconds = 1.0f;

    // The parts only the owner runs: switched off on copies.
    std::vector<dv::engine::Ref<dv::engine::Component>> localScripts;
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> localObjects;
    bool IsSending = false;

    void onCreate() override;
    void onStart() override;
    void onSerializeView(dv::services::net::ViewStream& stream) override;

    void StopSending();
    void StartSending();

  private:
    Player_Controller* controller() const;
};
