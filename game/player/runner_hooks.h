#pragma once
// What the runner needs of the parts above it, as abstract components those parts implement:
// the race's boss as a target (BossController, game/enemy), the race HUD (InterfaceController)
// and the end of the match (EndManager, both game/interface). Each implementation publishes
// itself in its world when created; the runner, the boss and the bots reach them through
// Shared (or on their objects by these types) and never include the higher folders.
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

class Player_Controller;

namespace dv::game {

// The boss as the runners' skills see it.
class BossTarget : public engine::Component {
  public:
    float bossHealth = 0;
    float maxBossHealth = 0;

    // The runner with view id `senderID` hit the boss.
    virtual void GiveScore(int senderID) = 0;

  protected:
    BossTarget() = default;
};

// The local player's race HUD, on "Game Master".
class RaceHud : public engine::Component {
  public:
    engine::Ref<Player_Controller> localPlayer;
    // The runners of places 1 to 3, as the runners' registration fills them.
    std::array<engine::Ref<engine::SceneObject>, 3> playerList;
    // The ultimate's target plates (each a button with a text); the runner switches their buttons.
    std::array<engine::Ref<engine::SceneObject>, 3> enemyNameplate;

    static RaceHud* Shared(engine::World& world);
    // A rival (or the boss) left the race.
    virtual void RemoveEnemy() = 0;
    // The local runner's start: the captions in its language, then the runner itself.
    virtual void InitializeLocalization() = 0;
    virtual void RegisterLocalPlayer(Player_Controller& localP) = 0;
    // Every runner's start (and the boss's death): the target plates are rebuilt.
    virtual void RegisterEnemyPlayer() = 0;
    // The local runner's first skill, in its language.
    virtual void UpdateSkillDescription(const std::string& description) = 0;

  protected:
    RaceHud() = default;
    void publish();
};

// The end of the match, on "Game Master": the podium and the way out.
class RaceEnd : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> finalCamera;

    static RaceEnd* Shared(engine::World& world);
    // Every client, in the relay's order: the finisher takes the first free place.
    virtual void PlacePlayer(std::string playerName, int costumeNumber, std::string nickname, int dogtagNumber) = 0;
    // The character's win or lose line.
    virtual void EndingDialogue(std::string characterName, bool isWon) = 0;
    // Leaves the match for `sceneIndex`.
    virtual void LoadSceneBridge(std::string sceneIndex) = 0;

  protected:
    RaceEnd() = default;
    void publish();
};

}  // namespace dv::game
