// Player_Controller: damage and stun (TakeDamage and its readiness window), the incoming-attack
// warning, score, the runner's messages, and the finish - the place taken in the relay's order,
// its bonus, and the race's score turned into experience and coins of the profile.
#include "engine/audio/music_manager.h"
#include "engine/milestones.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/containers/effects_container.h"
#include "game/containers/player_container.h"
#include "game/containers/special_list_container.h"
#include "game/manager/task_hooks.h"
#include "game/networking/characters.h"
#include "game/networking/match_room.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/combat_util.h"
#include "game/player/player_controller.h"
#include "services/net/network.h"

using dv::services::net::RpcTarget;
namespace combat = dv::game::combat;

namespace {
constexpr float kReadySeconds = 2.0f;
constexpr float kHitGraceSeconds = 2.5f;
constexpr float kWarningSoundDelay = 0.1f;
constexpr float kMusicFade = 1.5f;
constexpr float kFinalCameraAfter = 2.1f;
constexpr int kStunPoints = 100;

struct PlaceBonus {
    int points;
    bool winner;
};
// Places 1, 2 and 3.
constexpr PlaceBonus kPlaceBonus[] = {{1000, true}, {750, false}, {500, false}};

// PlacePlayer travels through the relay ("all via server"), so every client - the sender too -
// places the finishers in one order. The message catalogue names the target.
RpcTarget placeAnnouncementTarget() {
    const auto* row = dv::game::findCall("PlacePlayer", dv::game::ViewKind::GameMaster);
    return row ? row->target : RpcTarget::AllViaServer;
}

void addCounter(dv::contract::IntMap& counters, const char* key, int amount) {
    counters[key] += amount;
}

void setText(const dv::engine::Ref<dv::engine::Text>& field, const std::string& text) {
    if (auto* t = field.get()) t->text = text;
}
void setShown(const dv::engine::Ref<dv::engine::SceneObject>& field, bool shown) {
    if (auto* o = field.get()) o->setActive(shown);
}
}  // namespace

// ---- damage ----

void Player_Controller::TakeDamage(std::string fromWho, std::string profileName, int skillNumber,
                                   int senderID, bool isUltimate) {
    if (!isOwnedHere() || !isDamageReceiveReady) return;
    // Every client may send one call for the same hit: the first one processed counts.
    isDamageReceiveReady = false;
    startRoutine(DamageBoolCooldown());
    if (isPlayerProtected) {
        DisplayActionMesssage(ActionType::GotShieldHit, profileName, fromWho, skillNumber);
        return;
    }
    stunByState();
    isPlayerProtected = true;
    schedule<&Player_Controller::StopProjectingPlayer>(kHitGraceSeconds);
    if (isUltimate && !isBot) {
        if (auto* list = SpecialListContainer::listContainer(world())) list->StartAnimation(fromWho);
        PlayCharacterVoiceOver(fromWho);
    }
    // The attacker's credit. A call that names this runner itself (a fire-to-all or frost-to-all
    // stun as this runner's own client reports it) credits nobody: the caster scored already.
    if (senderID != viewId()) {
        if (auto* pc = dv::game::combat::runnerWithView(world(), senderID)) {
            if (auto* view = pc->networkView.get()) view->RPC("AddToScore", RpcTarget::All, kStunPoints);
            if (isUltimate) profileName = pc->profileName();
        }
    }
    DisplayActionMesssage(ActionType::GotHit, profileName, fromWho, skillNumber);
    // The device belongs to the local player: a bot it drives for the room shakes nothing.
    if (!isBot && PrefKeys::isOn(world().prefs(), PrefKeys::Vibration)) world().app().vibrate();
}

// The hit pose by the state the hit finds; a skill pose or an earlier hit is left as it is.
void Player_Controller::stunByState() {
    const std::string state = player_State;
    auto knockDown = [this](std::string_view hitState) {
        applyState(hitState, true);
        isPlayerDashing = true;
        dashLock = true;
    };
    if (state == "run") {
        knockDown("land_hit");
        schedule<&Player_Controller::changeStateToRun>(0.0f);
    } else if (state == "slide") {
        knockDown("slide_hit");
        schedule<&Player_Controller::changeStateToRun>(0.0f);
    } else if (state == "l_dash" || state == "r_dash") {
        knockDown("land_hit");
        isReturningFromDash = true;
        schedule<&Player_Controller::changeStateToRunFromSlide>(2.0f);
    } else if (state == "jump" || state == "l_wall_run" || state == "r_wall_run") {
        knockDown("jump_hit");
        schedule<&Player_Controller::changeStateToRun>(0.35f);
    }
}

dv::engine::Routine Player_Controller::DamageBoolCooldown() {
    co_await dv::engine::wait(kReadySeconds);
    isDamageReceiveReady = true;
}

// An attack is on its way to this runner: the warning circle, its sound, and the skill buttons
// off until the runner is back on its feet.
void Player_Controller::SpawnDamageIndicator() {
    if (!isOwnedHere()) return;
    if (auto* fx = EffectsContainer::Shared(world()))
        dv::game::spawnEffect(world(), fx->damageIndicator, &gameObject(), soundOff());
    if (auto* u = ui()) playEffectSound(kWarningSoundDelay, u->dangerSound);
    EnableDisableOnlySkillButtons(false);
}

void Player_Controller::AddToScore(int scoreToAdd) {
    playerScore += scoreToAdd;
    if (scoreToAdd != kStunPoints) return;
    faintedCount += 1;
    if (isLocalRunner()) dv::game::RecordTaskProgress(world(), TaskMetric::EnemyStunned);
}

// ---- messages ----

void Player_Controller::DisplayActionMesssage(ActionType actionType, std::string profileName,
                                              std::string characterName, int skillNumber) {
    if (!isLocalRunner()) return;
    world().system<dv::game::RunnerEvents>().action({actionType, profileName, characterName, skillNumber});
    world().system<dv::game::CombatMessages>().action(actionType, profileName, characterName, skillNumber);
}

void Player_Controller::DisplaySkillMesssage(SkillType skillType, int skillNumber) {
    if (!isLocalRunner()) return;
    world().system<dv::game::RunnerEvents>().skill({skillType, skillNumber});
    world().system<dv::game::CombatMessages>().skill(skillType, skillNumber);
}

// ---- the finish ----

// The owner announces the finisher through the relay; every client's podium places the
// announcements in the relay's order, and this runner takes its place, bonus and win when its
// own announcement comes back (TakePlace), so no two runners share a place and every podium
// agrees.
void Player_Controller::FinishGame() {
    if (!isOwnedHere() || finished_) return;
    finished_ = true;
    world().system<dv::game::RunnerEvents>().finish({viewId(), isBot, clock().gameTime()});
    log().info("runner", "runner {} crossed the finish line{}", viewId(), isBot ? " (bot)" : "");
    world().system<dv::engine::MusicManager>().stopAll(kMusicFade);

    int skin = 0, dogtag = 0;
    std::string nickname;
    if (isBot) {
        if (auto* assigner = gameObject().getComponentInParent<PlayerModelAssigner>()) {
            skin = assigner->skinNumberLocal;
            dogtag = assigner->dogtagNumberLocal;
            nickname = assigner->characterNickname;
        }
    } else {
        auto& prefs = world().prefs();
        skin = dv::game::equippedModel(prefs).skinNumber;
        dogtag = PrefKeys::integer(prefs, PrefKeys::DogtagNumber);
        auto* player = PlayerContainer::Shared(world());
        nickname =
            player ? player->playerProfile.nickname : world().system<dv::services::net::Network>().nickname();
        if (auto* match = dv::game::MatchRoom::Shared(world()))
            if (auto* cover = match->blackFade.get()) {
                cover->fadeTo(1.0f, 2.0f);
                cover->fadeTo(0.0f, 0.8f, 3.0f);
            }
        pendingPlace_ = {true, nickname};
    }

    auto* gm = world().find("Game Master");
    auto* view = gm ? gm->getComponent<dv::game::GameNetworkView>() : nullptr;
    bool sent =
        view && view->RPC("PlacePlayer", placeAnnouncementTarget(), character_name, skin, nickname, dogtag);
    if (!sent) {
        // Out of the room there is no relay to order the finishers: the podium here decides.
        if (auto* end = dv::game::RaceEnd::Shared(world()))
            end->PlacePlayer(character_name, skin, nickname, dogtag);
        else if (!isBot)
            TakePlace(0);
    }
    if (isBot) return;

    schedule<&Player_Controller::InitializeFinalCamera>(kFinalCameraAfter);
    if (auto* u = ui()) setShown(u->leaveRoomOptions, false);
    world().system<dv::engine::Milestones>().announce("finish");
}

bool Player_Controller::isOwnPlaceAnnouncement(int senderActor, std::string_view character,
                                               std::string_view nickname) const {
    if (!pendingPlace_.waiting || character != character_name || nickname != pendingPlace_.nickname)
        return false;
    return senderActor == 0 || senderActor == world().system<dv::services::net::Network>().localActorNumber();
}

void Player_Controller::TakePlace(int place) {
    if (!pendingPlace_.waiting) return;
    pendingPlace_.waiting = false;
    auto* player = PlayerContainer::Shared(world());
    if (place >= 1 && place <= 3) {
        const PlaceBonus& bonus = kPlaceBonus[place - 1];
        if (place == 1) {
            if (player) addCounter(player->playerProfile.playerData, "total_wins", 1);
            dv::game::RecordTaskProgress(world(), TaskMetric::FinishFirst);
        }
        if (place <= 2) dv::game::RecordTaskProgress(world(), TaskMetric::FinishMinimum2nd);
        playerScore += bonus.points;
        if (auto* end = dv::game::RaceEnd::Shared(world())) end->EndingDialogue(character_name, bonus.winner);
    }
    dv::game::RecordTaskProgress(world(), TaskMetric::PlayGame);
    log().info("runner", "place {}, score {}", place, playerScore);

    if (auto* u = ui()) {
        setText(u->earnedExperience, "+" + std::to_string(playerScore));
        setText(u->earnedCoin, "+" + std::to_string(playerScore / 2));
    }
    if (player) {
        auto& profile = player->playerProfile;
        addCounter(profile.playerData, "total_special", specialCount);
        addCounter(profile.playerData, "total_fainted", faintedCount);
        profile.playerExperience += playerScore;
        profile.inGameMoney += playerScore / 2;
    }
    dv::game::CalculateRank(world());
    if (auto* save = PlayerSave::Shared(world())) save->isPlayerChanged = true;
    placeKnown_ = true;
    finishPlace_ = place;
    creditedScore_ = playerScore;
    announceResultsWhenReady();
}

// The race ends for the local player with the results screen up and its place known: one line
// says how it went (place 0: the podium was full), then the "results" milestone. It tells what
// the place credited: points that land after it (a hit still on its way) earn nothing.
void Player_Controller::announceResultsWhenReady() {
    if (!resultsShown_ || !placeKnown_ || !isLocalRunner()) return;
    resultsShown_ = false;  // once
    log().info("results", "race over: place {}, score {}, experience +{}, coins +{}", finishPlace_, creditedScore_,
               creditedScore_, creditedScore_ / 2);
    world().system<dv::engine::Milestones>().announce("results");
}

void Player_Controller::InitializeFinalCamera() {
    if (!isLocalRunner()) return;
    gameObject().setActive(false);
    if (auto* end = dv::game::RaceEnd::Shared(world()))
        if (auto* camera = end->finalCamera.get()) camera->setActive(true);
    if (auto* u = ui()) {
        setShown(u->gameplayCanvas, false);
        setShown(u->skillCanvas, false);
        setShown(u->finishCanvas, true);
    }
    dv::game::RequestInterstitial(world());
    if (PrefKeys::isOn(world().prefs(), PrefKeys::Music))
        world().system<dv::engine::MusicManager>().play("Ending");
    resultsShown_ = true;
    announceResultsWhenReady();
}

void Player_Controller::EndTutorial() {
    log().info("tutorial", "tutorial finished: back to the menu");
    world().system<dv::engine::Milestones>().announce("tutorial-end");
    if (auto* end = dv::game::RaceEnd::Shared(world())) end->LoadSceneBridge("Menu");
}
