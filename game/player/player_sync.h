#pragma once
// PlayerSync: streams a runner's state name from its owner to every copy. The owner writes
// Player_Controller.player_State; a copy stores what arrives and, when its animator is not in a
// transition on layer 0, applies it to the animation. StopSending (a remote call the attacker
// sends just before TakeDamage) makes copies ignore the stream for one second, so every client
// keeps the hit animation the damage handler chose. The owner's runner camera is switched on.
#include <string_view>

#include "game/networking/catalogue_receiver.h"
#include "game/networking/state_sync.h"

class Player_Controller;

class PlayerSync : public dv::game::StateSync, public dv::game::CatalogueReceiver<PlayerSync> {
  public:
    static constexpr std::string_view kReceiver = "PlayerSync";

    PlayerSync() : StateSync("PlayerSync") {}
    void onCreate() override;
    void StopSending() { pauseReading(); }

  private:
    void writeState(dv::services::net::ViewStream& stream) override;
    void readState(dv::services::net::ViewStream& stream, bool apply) override;
    void onOwnerStart() override;
    Player_Controller* controller() const;
};
