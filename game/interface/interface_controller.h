#pragma once
// InterfaceController: the local player's race HUD on "Game Master", whose network view carries
// the HUD's remote calls. This file holds what the match room needs of it so far: the local
// runner it is given at the spawn and the receivers of the calls the match sends to it
// (RemoveEnemy when a player leaves; AssignBoss and AssignTrackerSprite from the runners). The
// tracker, skill buttons, target plates and boss meter arrive with the HUD. Published as Shared.
#include <string>
#include <string_view>

#include "game/networking/catalogue_receiver.h"
#include "game/player/runner_hooks.h"

class InterfaceController : public dv::game::RaceHud,
                            public dv::game::CatalogueReceiver<InterfaceController> {
  public:
    static constexpr std::string_view kReceiver = "InterfaceController";

    static InterfaceController* Shared(dv::engine::World& world);
    void onCreate() override;

    void RemoveEnemy() override;
    void AssignBoss();
    void AssignTrackerSprite(int playerNumber, std::string character);

    int removeEnemyCalls() const { return removeEnemyCalls_; }

  private:
    int removeEnemyCalls_ = 0;
};
