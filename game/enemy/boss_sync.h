#pragma once
// BossSync: streams the boss's animation state and health from the master client (the owner of
// the boss's scene view) to the other clients, which apply the state to the boss animator when
// it is not in a transition on layer 0. StopSendingBoss pauses the reading for one second like
// PlayerSync's StopSending; nothing in the game sends it, so it is a local call only.
#include "game/networking/state_sync.h"

class BossController;

class BossSync : public dv::game::StateSync {
  public:
    BossSync() : StateSync("BossSync") {}
    void StopSendingBoss() { pauseReading(); }

  private:
    void writeState(dv::services::net::ViewStream& stream) override;
    void readState(dv::services::net::ViewStream& stream, bool apply) override;
    BossController* controller() const;
};
