#pragma once
// MainSceneUI: the main menu. Every button of the menu calls ButtonPressed with its id; the
// component fades the menu's panels in and out, keeps the page in front (for the back key, the
// Escape key on a computer), the music, sound, vibration and language settings, opens and closes
// the store and switches its sections, plays the click and the menu music, and starts a race: a
// search with a running timer, then the loading scene, which loads the race. In a party the
// leader's start (with the name of the race room the party meets in) and any member's cancel
// reach the other members as StartQueueSimultaneously and StopQueueSimultaneously on the menu's
// network view; the party hears both through MenuHooks.
//
// Its references live in MainMenuUIContainer; the parts that arrive later (tasks, watch-and-earn,
// the store) are asked through MenuHooks.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "game/networking/catalogue_receiver.h"

class MainMenuUIContainer;

namespace dv::engine {
class FadeGroup;
}

class MainSceneUI : public dv::engine::Component, public dv::game::CatalogueReceiver<MainSceneUI> {
  public:
    static constexpr std::string_view kReceiver = "MainSceneUI";
    static constexpr float kPanelFade = 0.4f;
    static constexpr float kPageFade = 0.5f;
    static constexpr float kCoverDelay = 3.0f;  // the loading cover fades in after this
    static constexpr float kLoadDelay = 4.0f;   // the race loads after this
    static constexpr float kCoverFade = 1.0f;
    static constexpr float kRaceRoomNameRange = 1e11f;  // a party's race room: a drawn number

    float waitTimer = 0;
    std::string isMusicDisabled;  // the values of "Music", "Sound", "Vibration" and "Language"
    std::string isSoundDisabled;
    std::string isVibrationDisabled;
    std::string language;
    std::string currentPage = "main";
    bool isStartedLooking = false;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // The one entry point of the menu's buttons; every call ends with the click.
    void ButtonPressed(std::string buttonName);
    // The store's sections: "character", "skin" or "dogtag".
    void CustomizeSectionChange(std::string newCategory);
    void TaskCollectBridge(int taskNumber);
    void PlayTickSound();
    // Plays the clip on a copy of the button audio template, only with "Sound" exactly "on".
    void PlayAudio(std::string audioToSpawn);
    void PlayMusic();
    void UpdateSettingsVisual();
    void ReloadTranslation();
    void UpdateButtonIcon(std::string selectedCategory);
    void RemovePreviousInformation();

    // Remote calls of the party room: the leader's search start, naming the race room, and any
    // member's cancel; neither is passed on.
    void StartQueueSimultaneously(std::string raceRoomName);
    void StopQueueSimultaneously();

    dv::engine::Routine FadeLoad();
    dv::engine::Routine LoadMainMenu();
    dv::engine::Routine ChangeScrollVisualSettings(std::string settingType);

    // The device back key's action for the page in front.
    void BackKey();

  private:
    MainMenuUIContainer* ui() const;
    void toggleSetting(std::string_view key);
    void nextLanguage();
    void toggle(dv::engine::FadeGroup* fade, std::string_view page);
    void openStore();
    void closeStore();
    void startSearch();
    void cancelSearch();
    void beginSearch();
    void endSearch();
};
