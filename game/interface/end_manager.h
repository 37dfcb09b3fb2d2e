#pragma once
// EndManager: the end of a match, on "Game Master" (published as Shared). This file holds the
// podium and the hand-overs the race's finish needs: PlacePlayer puts each finisher on the first
// free of the three places in the order the announcements arrive (they travel through the relay,
// so that order is the same on every client), shows its display model, and tells the local
// runner when the announcement is its own, so it takes that place. EndingDialogue plays the
// character's win or lose line. The results screen's buttons leave: StartCoro("Menu") for the main
// menu, StartCoro with the race scene for a new search (with the waiting timer); leaving destroys
// the local runner for everyone at once, then leaves the room and disconnects. LoadSceneBridge
// (the tutorial's end) only leaves and disconnects. The results screen's nameplates, dog tags,
// level-up pop-up and button sound are the scene's GameplayInterfaceContainer's.
#include <array>
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ui/text.h"
#include "game/networking/catalogue_receiver.h"
#include "game/player/runner_hooks.h"

class PlaceholderCharacter : public dv::engine::Component {
  public:
    std::string characterName;
    std::string playerNickname;
    int costumeNumber = 0;
    int dogtagNumber = 0;
};

class EndManager : public dv::game::RaceEnd, public dv::game::CatalogueReceiver<EndManager> {
  public:
    static constexpr std::string_view kReceiver = "EndManager";
    static constexpr int kPlaces = 3;
    static constexpr float kDialogueDelay = 4.1f;
    static constexpr float kLoadDelay = 4.0f;

    std::array<dv::engine::Ref<PlaceholderCharacter>, kPlaces> finalList;
    std::array<dv::engine::Ref<dv::engine::SceneObject>, kPlaces> placeholderTransform;
    std::array<bool, kPlaces> isPlaced{};
    bool isStartedLooking = false;
    float waitTimer = 0;
    dv::engine::Ref<dv::engine::Text> waitingTimer;
    dv::engine::Ref<dv::engine::SceneObject> waitingPlayerText;

    static EndManager* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // Every client, in the relay's order: the finisher takes the first free place (1 to 3); a
    // fourth announcement is ignored.
    void PlacePlayer(std::string playerName, int costumeNumber, std::string nickname, int dogtagNumber) override;
    // The display model of the finisher at `degree` (0 to 2) on its podium position.
    void InstantiatePlaceholder(int degree);
    // After 4.1 s the character's win or lose line (TR clip for "TR", ENG otherwise).
    void EndingDialogue(std::string characterName, bool isWon) override;
    // Leaves the room and the relay and loads `sceneIndex` through the loading scene.
    void LoadSceneBridge(std::string sceneIndex) override;
    dv::engine::Routine LoadScene(std::string sceneIndex);
    // The results screen's buttons: "Menu", or the race scene for a new search.
    void StartCoro(std::string sceneIndex);
    dv::engine::Routine FadeLoad(std::string sceneIndex);
    void CloseLevelUpPopUp();
    void PlayTickSound();
    void PlayAudio(std::string audioToSpawn);
    // The waiting timer's text for `seconds`: "00:05" at 5.2 s, "00:42" at 42.3 s.
    static std::string waitingText(float seconds);

    // Places taken so far.
    int placedCount() const;
    // The display models shown, by place (null for an empty place).
    dv::engine::SceneObject* displayModel(int degree) const;

  private:
    dv::engine::Routine playLineLater(std::string clip);
    void playSound(const std::string& clip);
    void leaveRoom();
    std::array<dv::engine::Ref<dv::engine::SceneObject>, kPlaces> models_;
};
