#pragma once
// PlayerSave: sends the progress the client computed (rank, experience, silver coins, lifetime
// counters) to the backend's SavePlayer and takes the answer as the current player. Races only
// mark the player as changed; a save goes out when the customization menu starts and when the
// application is paused, loses focus or quits. It also carries the scene the loading scene loads
// next. Lives on an object kept across scenes; published as Shared when created.
//
// The changed flag is cleared only by a save that answers Ok for exactly the progress the
// player has now: a failed save leaves it set, so the next trigger sends the progress again, and
// an answer to a request older than the latest progress (a race finished while it was on its
// way) leaves the player and the flag as they are. Progress not yet stored when a save fails or
// the game quits is kept in the preferences (PrefKeys::unsentSave) and sent again by
// ResumeUnsent once the next start has logged the same player in.
#include <string>

#include "contract/records.h"
#include "engine/component.h"

class PlayerSave : public dv::engine::Component {
  public:
    bool isPlayerChanged = false;
    std::string sceneToLoad;

    static PlayerSave* Shared(dv::engine::World& world);
    void onCreate() override;

    // The record of the current player's progress (PlayerContainer.playerProfile).
    dv::contract::PlayerSaveData GatherPlayerData() const;
    // Starts one save and returns at once; the answer is handled when it arrives.
    void SavePlayer();
    // The customization menu's start: saves when the player has changed.
    void SaveOnCustomizationStart();
    // After a login put the server's copy of the player in PlayerContainer: progress an earlier
    // run could not store (for this same player) goes back into it and is sent at once.
    void ResumeUnsent();
    // Puts the changes not yet stored on file (PrefKeys::unsentSave) at once.
    void KeepUnsent();

    void onPause(bool paused) override;
    void onFocus(bool focused) override;
    void onQuit() override;

    int savesUnderWay() const { return underWay_; }

  private:
    dv::engine::Routine SaveRoutine(dv::contract::PlayerSaveData data);
    void saveOnTrigger(const char* what);
    void forgetUnsent();
    int underWay_ = 0;
};
