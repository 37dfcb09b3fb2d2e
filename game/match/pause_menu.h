#pragma once
// PauseMenu: the race's settings and leave menu. Its pages are "main" (the race), "settings" (the
// panel with the music, sound and vibration toggles and the leave control) and "quit" (the quit
// window over it); the back key (Escape) closes the top one. Every button goes through
// ButtonPressed and ends with the click sound. Leaving covers the race with the loading cover,
// removes the match room, destroys the local runner for every client at once, leaves the room
// and goes to the main menu through the loading scene. Its interface objects are the scene's
// GameplayInterfaceContainer's. Published as Shared.
#include <string>

#include "engine/component.h"
#include "engine/routine.h"

class GameplayInterfaceContainer;

class PauseMenu : public dv::engine::Component {
  public:
    static constexpr float kFade = 0.4f;
    static constexpr float kLeaveAfter = 0.8f;
    static constexpr float kLoadAfter = 3.2f;

    std::string isMusicDisabled, isSoundDisabled, isVibrationDisabled;  // "on" or "off"
    std::string currentPage;

    static PauseMenu* Shared(dv::engine::World& world);
    void onCreate() override;
    void onFrame() override;

    // "settings", "music", "sound", "vibration", "quit", "leave"; any other id does nothing.
    void ButtonPressed(std::string buttonName);
    void UpdateSettingsVisual();
    void PlayAudio(std::string audioToSpawn);
    dv::engine::Routine LoadMainMenu();

  private:
    GameplayInterfaceContainer* ui() const;
    void leaveRace();
};
