#pragma once
// Player_Controller: the runner component on every runner of a race (the local player's, the
// copies of the others', the bots). It sits on the dressed runner object under the runner
// template's root, so it is created and starts only when PlayerModelAssigner's DeployCharacter
// activates it.
//
// It holds the runner's state name (the one state PlayerSync streams), its lane, speed, skill
// slots, cooldown timers and score, and moves the runner forward and between the three lanes.
// Only the runner's owner (the local player, or the master client for a bot) moves it and runs
// its timers; copies mirror the owner's streamed state and play what its calls send.
//
// Sources, one per concern: player_controller.cpp (fields, state table, creation, start,
// registration), movement.cpp (physics step, moves, docking), input.cpp (tutorial filter and the
// HUD's skill-button switches), track_contacts.cpp (trigger reactions, environment effects),
// skills.cpp, damage.cpp and ultimates.cpp (inventory, skills, damage, score, the finish,
// ultimates, shield and cooldowns).
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/networking/catalogue_receiver.h"
#include "game/networking/game_network_view.h"
#include "game/player/runner_events.h"
#include "game/player/runner_hooks.h"
#include "game/player/combat_messages.h"  // combat: EffectType
#include "game/containers/tutorial_container.h"
#include "game/track/mystery_box_controller.h"  // BoxCollector
#include "services/net/view_stream.h"

namespace dv::engine {
class Collider;
class CharacterMover;
}  // namespace dv::engine

class Player_Controller : public dv::engine::Component,
                          public dv::services::net::StreamObserver,
                          public dv::game::CatalogueReceiver<Player_Controller>,
                          public dv::game::BoxCollector {
public:
    static constexpr std::string_view kReceiver = "Player_Controller";

    // Tuning of the movement rules.
    static constexpr float kNormalSpeedLimit = 7.0f;
    static constexpr float kBoostSpeedLimit = 9.5f;
    static constexpr float kAcceleration = 0.5f;  // per physics step
    static constexpr float kHitDeceleration = 0.1f;
    static constexpr float kLaneStep = 0.25f;  // x per physics step
    static constexpr float kTutorialAreaSpeed = 3.0f;

    // ---- fields ----
    std::string playerLanguage;
    int playerViewID = 0;
    std::string character_name;  // template: "igor", "eva", "yakuza", "dwayne", "lily", "mary"
    std::string player_State = "run";
    bool wasJumpingSliding = false;
    dv::engine::Ref<dv::engine::Animator> player_animator;
    int playerScore = 0;
    bool isPlayerDashing = false;
    bool isPlayerProtected = false;
    bool dashLock = false;
    bool canPlayerWallRun = false;
    bool isPlayerYFixed = false;
    bool canPlayerCollectLucky = false;
    float movementSpeed = 0.0f;  // template start value; the runner accelerates from it
    std::string currentTutorialState;
    float speedLimit = kNormalSpeedLimit;
    bool isSpecialReady = false;
    bool isDefenceReady = false;
    bool isDamageReceiveReady = false;
    bool isBot = false;
    float specialTimer = 0;
    float defenceTimer = 0;
    std::array<dv::engine::Ref<dv::engine::SceneObject>, 3> laneTransform;
    int currentLaneNumber = 0;
    dv::engine::Ref<dv::engine::SceneObject> playerToSend;
    dv::engine::Ref<dv::game::RaceHud> interfaceController;  // InterfaceController
    std::string direction = "none";
    dv::engine::Ref<dv::engine::SceneObject> projectileOutput;
    std::array<int, 2> skillInventory{0, 0};
    int lastUsedSkill = 0;
    bool isReturningFromDash = false;
    bool isInActionArea = false;
    bool isTimeSlowing = false;
    bool isTutorial = false;
    bool isSwipeBlock = false;
    std::string actionAreaDirection;
    int specialCount = 0;
    int faintedCount = 0;
    dv::engine::Ref<dv::game::GameNetworkView> networkView;
    dv::engine::Ref<dv::engine::SceneObject> Shield, Tear_Spray, Fireball, Frost_Bolt, Red_Flash, Green_Flash,
        Blue_Flash, Eagle_Effect, Ground_Crack, Whirl_Effect;
    std::array<dv::engine::Ref<dv::engine::SceneObject>, 2> Claw_Effects;
    dv::engine::Ref<dv::engine::SceneObject> Katana_Slash, Katana_Light, Katana_Target, Music_Effect, Notes_Effect,
        Frost_After, Ground_Damage;

    // The local runner of this world (never a bot); null before it is created.
    static Player_Controller* Shared(dv::engine::World& world);

    // ---- engine callbacks ----
    void onCreate() override;
    void onStart() override;
    void onPhysicsStep() override;
    void onTriggerEnter(dv::engine::Collider& other) override;
    void onTriggerExit(dv::engine::Collider& other) override;
    // Observed on the runner view; it writes and reads nothing of its own.
    void onSerializeView(dv::services::net::ViewStream&) override {}

    // ---- state and animation ----
    // Cross-fades animation layer 0 to the animation of the current state name; a state without
    // an animation does nothing, and neither does a dash while wasJumpingSliding is set.
    void changePlayerAnimState();
    struct StateAnimation {
        std::string_view state;
        std::string_view animation;
        float crossFade;
    };
    // "run" → "Run" over 0.1 s, ...; null for a state without an animation ("tutorial_block").
    static const StateAnimation* animationOf(std::string_view state);
    static bool isMovingState(std::string_view state);
    static bool isHitState(std::string_view state);

    // ---- movement (movement.cpp) ----
    void PerformMovement(std::string_view direction);
    void changeStateToRun();
    void changeStateToRunFromSlide();
    void NormalizeSpeed();
    void DockPlayer(float x, float y, float z);

    // ---- registration (player_controller.cpp) ----
    void RegisterPlayer();
    void MarkAsBot();
    std::vector<dv::engine::SceneObject*> GatherAllPlayers() const;

    // ---- input and buttons (input.cpp) ----
    void TutorialSwipeBridge(std::string_view direction);
    void EnableDisableAllButtons(bool shouldEnable);
    void EnableDisableOnlySkillButtons(bool shouldEnable);
    void ActivateButtons();

    // ---- track contacts (track_contacts.cpp) ----
    void EnviromentInteraction(dv::engine::SceneObject& enviromentObject, bool isProtected);

    // ---- inventory, protection, cooldowns, messages, finish (skills.cpp, damage.cpp) ----
    void AddNewSkillToInventory(int newSkill) override;
    void PlayerCanCollectLucky();
    void UpdateSkillInventoryIcons();
    void StopProjectingPlayer();
    dv::engine::Routine SpecialEffectCooldown(int cooldownTime);
    dv::engine::Routine DefenceCooldown(int cooldownTime);
    dv::engine::Routine PlayAudioWithDelay(float delayTime, std::string audioToSpawn, std::string audioType);
    void StartCommonParticleRemote(int skillNumber, int targetPlayer);
    void DisplayActionMesssage(ActionType actionType, std::string profileName, std::string characterName,
                               int skillNumber);
    void DisplaySkillMesssage(SkillType skillType, int skillNumber);
    void FinishGame();
    void EndTutorial();

    // ---- helpers ----
    // This client moves the runner: the local runner, or a bot on the master client.
    bool isOwnedHere() const;
    // The local player's own runner on this client (owned and not a bot).
    bool isLocalRunner() const { return isOwnedHere() && !isBot; }

    // What a mystery box asks of the runner (BoxCollector).
    bool isBotRunner() const override { return isBot; }
    bool canCollectBoxes() const override { return canPlayerCollectLucky; }
    bool hasFreeSkillSlot() const override { return skillInventory[1] == 0; }
    void showSkillListFull() override { DisplaySkillMesssage(SkillType::SkillListFull, 0); }
    int viewId() const;
    bool hasFinished() const { return finished_; }

    // ==== combat: common skills (skills.cpp), damage, score and the finish (damage.cpp),
    // ultimates and the shield (ultimates.cpp), the runner's effect objects (combat_effects.cpp).
    // The inventory, protection, cooldown, sound, message and finish methods declared above are
    // defined there too. ====
    void StartCommonSkill();
    std::vector<dv::engine::SceneObject*> GatherAllEnemies() const;
    std::vector<dv::engine::SceneObject*> GatherAllEnemiesRemoteOnly() const;
    void PlayEffectOnRemotePlayer(int EffectToPlay, int senderID);
    void StartDamageEffect(std::string damageType);
    void StartMessageEffect(EffectType effectType, std::string profileName, std::string characterName,
                            int skillNumber);
    dv::engine::Routine SilencePlayer();
    dv::engine::Routine SlowPlayer();
    dv::engine::Routine SendProjectileRemote(dv::engine::Ref<dv::engine::SceneObject> projectile,
                                             dv::engine::Ref<dv::engine::SceneObject> targetEnemy);
    dv::engine::Routine RemoveObject(dv::engine::Ref<dv::engine::SceneObject> gameObj, float time);
    dv::engine::Routine StopEffect(dv::engine::Ref<dv::engine::SceneObject> effect, float time);
    dv::engine::Routine DisableEffect(dv::engine::Ref<dv::engine::SceneObject> effectToDisable);

    void TakeDamage(std::string fromWho, std::string profileName, int skillNumber, int senderID, bool isUltimate);
    dv::engine::Routine DamageBoolCooldown();
    void SpawnDamageIndicator();
    void AddToScore(int scoreToAdd);
    void InitializeFinalCamera();
    // The podium's answer to this runner's own PlacePlayer, in the relay's order: place 1 to 3,
    // or 0 when the podium was full. Takes the place bonus and turns the score into the profile's
    // experience and coins.
    void TakePlace(int place);
    // The announcement the podium is placing (sent by `senderActor`, 0 for one placed here
    // without the relay) is this finished local runner's own, still waiting for its place.
    bool isOwnPlaceAnnouncement(int senderActor, std::string_view character, std::string_view nickname) const;
    bool awaitsPlace() const { return pendingPlace_.waiting; }

    void StartSpecialSkill(int playerNumber);
    void DetermineDestinationPlayer(int playerNumber, bool isUltimate);
    dv::engine::Routine CallDamageProcedure(float delay, bool isUltimate);
    dv::engine::Routine CallBossDamageProcedure(float delay, bool isUltimate);
    void StartSpecialParticleRemote();
    void PlayCharacterVoiceOver(std::string character);
    void VibratePhone();
    void DeployShield();
    void DeployShieldRemote();

    // From onCreate: receives the combat calls, makes the runner's effect objects and the scene's
    // combat containers where the scene has none.
    void onCombatCreate();
    // The runner's name for others: a bot's nickname, else its owner's nickname.
    std::string profileName() const;
    // The id of the network view on the object or its parents (0 for none).
    static int viewIdOf(const dv::engine::SceneObject* object);
    // The first skill-slot button is held off by a silence.
    bool isSilenced() const { return silenced_; }

private:
    // ---- combat (skills.cpp, damage.cpp, ultimates.cpp, combat_effects.cpp) ----
    void ensureCombatEffects();
    bool soundOff() const;
    dv::engine::SceneObject& showEffect(const std::function<dv::engine::SceneObject&(dv::engine::World&,
                                                                                     dv::engine::SceneObject&)>& templ,
                                        float lifetime);
    void playEffectSound(float delay, const std::string& clip);
    void stunByState();
    bool sendOn(const dv::engine::SceneObject* target, std::string_view method, dv::services::net::RpcTarget to,
                std::vector<dv::services::net::RpcArg> args);
    void launchCommonProjectile(int skillNumber, int targetPlayer);
    struct PendingPlace {
        bool waiting = false;
        std::string nickname;
    };
    PendingPlace pendingPlace_;
    // "results" is announced once the finish screen shows and this runner's place is known.
    bool resultsShown_ = false;
    bool placeKnown_ = false;
    int finishPlace_ = 0;
    int creditedScore_ = 0;  // the score the place turned into experience and coins
    void announceResultsWhenReady();
    bool silenced_ = false;
    void applyState(std::string_view state, bool crossFade);
    void sendDogtag(int dogtagNumber);
    void heightGlue();
    void tutorialSlowMotion();
    void countDownTimers(float step);
    void forwardMotion(float step);
    void laneMotion();
    void hitObstacle(dv::engine::Collider& obstacle, std::string_view hitState, bool fromDash, float returnAfter);
    bool applyHitRule(dv::engine::Collider& obstacle);
    void enterTutorialArea(dv::engine::SceneObject& area);
    void startTutorialEnding();
    void fadePromptsOutOf(std::string_view word);
    void setFire();
    // The race scene's interface objects (null outside a race scene).
    GameplayInterfaceContainer* ui() const;
    // One of the HUD's buttons in the container, or null outside a race scene.
    dv::engine::Button* hudButton(dv::engine::Ref<dv::engine::Button> GameplayInterfaceContainer::*which) const;
    void setTargetsInteractable(bool on);
    TutorialContainer* tutorial();
    dv::engine::CharacterMover* mover() const;
    void ensureBody();
    bool finished_ = false;
};
