// Player_Controller: the state table, creation and start for the three roles, and the
// registration of runners with the match.
#include "game/player/player_controller.h"
#include "game/player/combat_util.h"

#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/player_container.h"
#include "game/networking/match_room.h"
#include "game/networking/player_model_assigner.h"
#include "services/net/network.h"

using dv::services::net::RpcTarget;

namespace {
using SA = Player_Controller::StateAnimation;
constexpr SA kStates[] = {
    {"run", "Run", 0.1f},
    {"idle", "Idle", 4.0f},
    {"l_dash", "Left_Dash", 0.1f},
    {"r_dash", "Right_Dash", 0.1f},
    {"jump", "Jump", 0.3f},
    {"slide", "Slide", 0.3f},
    {"l_wall_run", "Left_Wall_Run", 0.3f},
    {"r_wall_run", "Right_Wall_Run", 0.3f},
    {"land_hit", "Land_Hit", 0.3f},
    {"slide_hit", "Slide_Hit", 0.3f},
    {"jump_hit", "Jump_Hit", 0.3f},
    {"common_attack_all", "Common_Attack_All", 0.3f},
    {"common_attack_2", "Common_Attack_2", 0.3f},
    {"is_kadini_special_skill", "Is_Kadini_Special_Skill", 0.3f},
    {"sporcu_special_skill", "Sporcu_Special_Skill", 0.3f},
    {"eva_special_skill", "Eva_Special_Skill", 0.3f},
    {"yakuza_special_skill", "Yakuza_Special_Skill", 0.3f},
    {"gangster_special_skill", "Gangster_Special_Skill", 0.3f},
    {"humanist_special_skill", "Humanist_Special_Skill", 0.3f},
    {"singer_special_skill", "Singer_Special_Skill", 0.3f},
};

constexpr std::string_view kMovingStates[] = {
    "run", "l_dash", "r_dash", "slide", "jump", "l_wall_run", "r_wall_run", "common_attack_all", "common_attack_2",
    "is_kadini_special_skill", "sporcu_special_skill", "eva_special_skill", "yakuza_special_skill",
    "gangster_special_skill", "humanist_special_skill", "singer_special_skill",
};
constexpr std::string_view kHitStates[] = {"land_hit", "slide_hit", "jump_hit", "tutorial_block"};

// The runner's own volumes, for a runner object that was built without them: a capsule that
// carries it forward (and makes its volumes moving ones) and the box that touches the track.
constexpr dv::engine::Vec3 kRunnerBox{0.8f, 1.8f, 0.8f};
constexpr dv::engine::Vec3 kRunnerBoxCenter{0, 0.9f, 0};
}  // namespace

const Player_Controller::StateAnimation* Player_Controller::animationOf(std::string_view state) {
    for (const auto& s : kStates)
        if (s.state == state) return &s;
    return nullptr;
}

bool Player_Controller::isMovingState(std::string_view state) {
    for (auto s : kMovingStates)
        if (s == state) return true;
    return false;
}

bool Player_Controller::isHitState(std::string_view state) {
    for (auto s : kHitStates)
        if (s == state) return true;
    return false;
}

Player_Controller* Player_Controller::Shared(dv::engine::World& world) {
    return world.shared<Player_Controller>().get();
}

bool Player_Controller::isOwnedHere() const {
    auto* view = networkView.get();
    return view && view->isMine();
}

int Player_Controller::viewId() const {
    auto* view = networkView.get();
    return view ? view->viewId : 0;
}

void Player_Controller::changePlayerAnimState() {
    const StateAnimation* s = animationOf(player_State);
    if (!s) return;
    // A lane change that starts in the air or in a slide keeps the jump or slide animation.
    if (wasJumpingSliding && (player_State == "l_dash" || player_State == "r_dash")) return;
    if (auto* animator = player_animator.get()) animator->crossFade(s->animation, s->crossFade, 0);
}

void Player_Controller::applyState(std::string_view state, bool crossFade) {
    player_State = std::string(state);
    if (crossFade) changePlayerAnimState();
}

dv::engine::CharacterMover* Player_Controller::mover() const {
    return gameObject().getComponent<dv::engine::CharacterMover>();
}

void Player_Controller::ensureBody() {
    if (!mover()) gameObject().addComponent<dv::engine::CharacterMover>();
    bool hasVolume = false;
    for (auto* c : gameObject().getComponents<dv::engine::BoxCollider>()) hasVolume = hasVolume || c->isTrigger;
    if (!hasVolume) gameObject().addComponent<dv::engine::BoxCollider>(kRunnerBox, true, kRunnerBoxCenter);
}

// ---- creation and start ----

void Player_Controller::onCreate() {
    networkView = gameObject().getComponent<dv::game::GameNetworkView>();
    player_animator = gameObject().getComponent<dv::engine::Animator>();
    receive<"MarkAsBot", &Player_Controller::MarkAsBot>();
    receive<"RegisterPlayer", &Player_Controller::RegisterPlayer>();
    receive<"StartCommonParticleRemote", &Player_Controller::StartCommonParticleRemote>();
    onCombatCreate();  // combat: its calls, effect objects and containers

    // A bot tells every client (late ones too) that it is one.
    if (auto* assigner = gameObject().getComponentInParent<PlayerModelAssigner>(); assigner && assigner->isBot) {
        isBot = true;
        if (auto* view = networkView.get()) view->RPC("MarkAsBot", RpcTarget::AllBufferedViaServer);
    }
    if (!isOwnedHere() || isBot) return;

    world().shared<Player_Controller>() = this;
    if (auto* match = dv::game::MatchRoom::Shared(world())) isTutorial = match->isTutorial;
    if (auto* player = PlayerContainer::Shared(world()))
        world().system<dv::services::net::Network>().settings().nickname = player->playerProfile.nickname;
    if (auto* gm = world().find("Game Master")) interfaceController = gm->getComponent<dv::game::RaceHud>();
    playerLanguage = PrefKeys::text(world().prefs(), PrefKeys::Language);
}

void Player_Controller::onStart() {
    if (auto* view = networkView.get()) view->addObserved(*this);
    ensureBody();
    player_animator = gameObject().getComponent<dv::engine::Animator>();
    speedLimit = kNormalSpeedLimit;
    canPlayerCollectLucky = true;

    // Every client places every runner as it starts (the HUD's tracker follows the places).
    RegisterPlayer();
    if (!isOwnedHere() || isBot) {
        // A copy or a bot: the HUD lists it among the rivals (with the HUD's target plates). The
        // bot's owner tells every client, late ones too, the dog tag its assigner was given.
        if (!interfaceController)
            if (auto* gm = world().find("Game Master")) interfaceController = gm->getComponent<dv::game::RaceHud>();
        if (auto* hud = dv::game::RaceHud::Shared(world())) hud->RegisterEnemyPlayer();
        if (isBot && isOwnedHere())
            if (auto* assigner = gameObject().getComponentInParent<PlayerModelAssigner>())
                sendDogtag(assigner->dogtagNumberLocal);
        return;
    }

    // The local runner.
    world().shared<Player_Controller>() = this;
    if (auto* hud = interfaceController.get()) {
        hud->RegisterLocalPlayer(*this);
        hud->InitializeLocalization();
        hud->RegisterEnemyPlayer();
    }
    isDamageReceiveReady = true;
    playerViewID = viewId();
    sendDogtag(PrefKeys::integer(world().prefs(), PrefKeys::DogtagNumber));

    startRoutine(SpecialEffectCooldown(isTutorial ? 0 : 10));
    startRoutine(DefenceCooldown(isTutorial ? 0 : 1));

    if (isTutorial) {
        if (auto* common = hudButton(&GameplayInterfaceContainer::commonSkillButton)) common->interactable = false;
        if (auto* ult = hudButton(&GameplayInterfaceContainer::ultimateSkillButton)) ult->gameObject().setActive(false);
        if (auto* glow = ui() ? ui()->ultimateEffect.get() : nullptr) glow->setActive(false);
        if (auto* def = hudButton(&GameplayInterfaceContainer::defenceSkillButton)) def->gameObject().setActive(false);
        isSwipeBlock = true;
    }

    gameObject().setTag("LocalPlayer");
    if (auto* player = PlayerContainer::Shared(world()))
        world().system<dv::services::net::Network>().settings().nickname = player->playerProfile.nickname;

    applyState("run", true);
    for (int i = 0; i < 3; ++i) laneTransform[static_cast<std::size_t>(i)] = world().find("Lane " + std::to_string(i + 1));

    auto& net = world().system<dv::services::net::Network>();
    int actor = net.localActorNumber();
    if (auto* gm = world().find("Game Master"))
        if (auto* view = gm->getComponent<dv::game::GameNetworkView>())
            view->RPC("AssignTrackerSprite", RpcTarget::AllBufferedViaServer, actor, character_name);

    if (actor >= 1 && actor <= 3) currentLaneNumber = actor - 1;
    log().info("runner", "local runner {} ({}) starts in lane {}", playerViewID, character_name, currentLaneNumber);
}

// ---- registration ----

// The runner's dog tag, for the name plates over it on every client (ProfileManager).
void Player_Controller::sendDogtag(int dogtagNumber) {
    if (auto* view = networkView.get()) view->RPC("SetDogtag", RpcTarget::AllBufferedViaServer, dogtagNumber);
}

std::vector<dv::engine::SceneObject*> Player_Controller::GatherAllPlayers() const {
    return dv::game::combat::allRunners(world());
}

void Player_Controller::MarkAsBot() { isBot = true; }

// Every client fills the match's places from the runners it shows: bots by their bot number,
// humans by the first digit of their view id (the owner's actor number).
void Player_Controller::RegisterPlayer() {
    auto* match = dv::game::MatchRoom::Shared(world());
    if (!match) return;
    for (auto* runner : GatherAllPlayers()) {
        auto* pc = runner->getComponent<Player_Controller>();
        if (!pc) continue;
        if (pc->isBot) {
            auto* assigner = runner->getComponentInParent<PlayerModelAssigner>();
            int number = assigner ? assigner->botNumber : 0;
            if (number == 2) match->Player2 = runner;
            else if (number == 3) match->Player3 = runner;
            continue;
        }
        std::string id = std::to_string(pc->viewId());
        if (id.empty()) continue;
        switch (id.front()) {
            case '1': match->Player1 = runner; break;
            case '2': match->Player2 = runner; break;
            case '3': match->Player3 = runner; break;
            default: break;  // another digit: left unassigned
        }
    }
    if (auto* hud = dv::game::RaceHud::Shared(world())) hud->playerList = {match->Player1, match->Player2, match->Player3};
}
