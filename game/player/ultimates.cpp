// Player_Controller: the six characters' ultimate skills, the shield, protection and the
// cooldowns, the character voice lines and the phone's vibration.
#include <array>

#include "engine/audio/particle_effect.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/sound_container.h"
#include "game/containers/voice_over_container.h"
#include "game/manager/task_hooks.h"
#include "game/networking/match_room.h"
#include "game/player/combat_util.h"
#include "game/player/player_controller.h"

using dv::engine::ParticleEffect;
using dv::engine::SceneObject;
using dv::services::net::RpcTarget;

namespace {
// Any other player number is compared with the runners' view ids, so this value shares one number
// range with them: 4 means the boss before a runner slot is even looked at.
constexpr int kBossTargetNumber = 4;
constexpr int kUltimateCooldown = 30;
constexpr int kShieldCooldown = 15;
// The cooldown starts together with the protection, so of the 15 seconds 4 are covered and, at
// normal game speed, 11 are not.
constexpr float kShieldSeconds = 4.0f;
// Longer than the largest returnAfter in the table (2.0 for "yakuza"), so the pose's scheduled end
// comes before the buttons' return.
constexpr float kButtonsBackSeconds = 3.0f;
// Receivers of StartSpecialParticleRemote use this one value for whichever character cast; the
// table's returnAfter serves the caster's own side.
constexpr float kRemoteReturnSeconds = 1.0f;
constexpr float kVoiceDelay = 0.1f;

void playAll(const dv::engine::Ref<SceneObject>& effect) {
    if (auto* o = effect.get()) ParticleEffect::playAll(*o);
}

// What each character's ultimate plays on the caster. `target` is where the "yakuza" marker goes
// (null: it stays where it is).
void igorEffects(Player_Controller& pc, SceneObject*) {
    if (auto* crack = pc.Ground_Crack.get())  // the crack's own particles, not its children's
        if (auto* p = crack->getComponent<ParticleEffect>()) p->play();
}
void evaEffects(Player_Controller& pc, SceneObject*) {
    playAll(pc.Eagle_Effect);
}
// The marker becomes a child of the target and its local position is zeroed, so it sits on the
// target's origin and moves along with it.
void yakuzaEffects(Player_Controller& pc, SceneObject* target) {
    playAll(pc.Katana_Slash);
    if (auto* light = pc.Katana_Light.get()) light->setActive(true);
    if (auto* marker = pc.Katana_Target.get(); marker && target) {
        marker->setParent(target, false);
        marker->transform.localPosition = {};
    }
}
void dwayneEffects(Player_Controller& pc, SceneObject*) {
    playAll(pc.Whirl_Effect);
}
// Shares Whirl_Effect with dwayneEffects, so a change to that object's particles shows for both
// characters.
void lilyEffects(Player_Controller& pc, SceneObject*) {
    playAll(pc.Whirl_Effect);
    for (auto& claw : pc.Claw_Effects) playAll(claw);
}
// Music_Effect goes through playAll, while for the notes just the first particle effect found in
// the object's hierarchy is started.
void maryEffects(Player_Controller& pc, SceneObject*) {
    playAll(pc.Music_Effect);
    if (auto* notes = pc.Notes_Effect.get())
        if (auto* first = notes->getComponentInChildren<ParticleEffect>()) first->play();
}

// A clip is stored as a pointer to a SoundContainer member, so the table can be a constant without
// a container at hand. The member is read through snd->*clip when the ultimate fires.
struct UltimateSound {
    std::string SoundContainer::*clip;
    float delay;
};

// One row drives both the caster's side and the remote one. The delays count from the same moment,
// not one after another: "dwayne" is sent back to run at 1.0 s while his damage follows at 1.95 s.
struct Ultimate {
    std::string_view character;
    std::string_view pose;
    void (*effects)(Player_Controller&, SceneObject*);
    // Slots past soundCount hold null member pointers, which must not be followed. A row with a
    // fifth sound needs a larger array here as well as the new count.
    std::array<UltimateSound, 4> sounds;
    std::size_t soundCount;
    float vibrationAt;
    float damageDelay;
    float returnAfter;
};

using S = SoundContainer;
// clang-format off
// character, pose, effects, sounds (delay), vibration at, damage after, back to "run" after (s)
const Ultimate kUltimates[] = {
    {"igor", "sporcu_special_skill", igorEffects, {{{&S::rockEffectAudio, 0.6f}}}, 1, 0.6f, 0.6f, 1.0f},
    {"eva", "eva_special_skill", evaEffects, {{{&S::evaEffectAudio, 0.0f}}}, 1, 1.0f, 1.0f, 1.0f},
    {"yakuza", "yakuza_special_skill", yakuzaEffects,
     {{{&S::taigaEffectAudio, 0.0f}, {&S::taigaEffectAudio2, 1.0f}}}, 2, 1.0f, 1.0f, 2.0f},
    {"dwayne", "gangster_special_skill", dwayneEffects, {{{&S::dwayneEffectAudio, 0.2f}}}, 1, 1.95f, 1.95f, 1.0f},
    {"lily", "humanist_special_skill", lilyEffects,
     {{{&S::lilyEffectAudio, 0.3f}, {&S::lilyEffectAudio2, 1.2f}, {&S::lilyEffectAudio3, 1.5f},
       {&S::lilyEffectAudio4, 1.8f}}}, 4, 1.95f, 1.95f, 1.0f},
    {"mary", "singer_special_skill", maryEffects, {{{&S::maryEffectAudio, 0.2f}}}, 1, 1.5f, 1.5f, 1.0f},
};
// clang-format on

const Ultimate* ultimateOf(std::string_view character) {
    // Names must match exactly, case included. The result points into the constant table and stays
    // valid for the whole run.
    for (const auto& u : kUltimates)
        if (u.character == character) return &u;
    // Callers test for null: an unknown character gets no pose, effects, sounds or damage.
    return nullptr;
}

// The voice families of the voice container by runner character name.
std::string_view voiceFamilyOf(std::string_view character) {
    if (character == "igor") return "IgorVoice";
    if (character == "eva") return "EvaVoice";
    if (character == "yakuza") return "TaigaVoice";
    if (character == "dwayne") return "DwayneVoice";
    if (character == "lily") return "LilyVoice";
    if (character == "mary") return "MaryVoice";
    // An empty family makes PlayCharacterVoiceOver stay silent.
    return {};
}
}  // namespace

// ---- the ultimate ----

void Player_Controller::StartSpecialSkill(int playerNumber) {
    // Cleared below and set again by SpecialEffectCooldown, so a second press during those 30
    // seconds does nothing.
    if (!isSpecialReady) return;
    if (isTutorial) TutorialSwipeBridge("ultTap");
    // Must come before the effects, which receive playerToSend as the place for the marker. It
    // also starts the damage routine and the cooldown.
    DetermineDestinationPlayer(playerNumber, true);
    if (const Ultimate* u = ultimateOf(character_name)) {
        isSpecialReady = false;
        isPlayerDashing = true;
        dashLock = true;
        applyState(u->pose, true);
        u->effects(*this, playerToSend.get());
        if (auto* snd = SoundContainer::Shared(world()))
            for (std::size_t i = 0; i < u->soundCount; ++i)
                playEffectSound(u->sounds[i].delay, snd->*u->sounds[i].clip);
        schedule<&Player_Controller::VibratePhone>(u->vibrationAt);
        schedule<&Player_Controller::changeStateToRun>(u->returnAfter);
    }
    // Sent to the others only, since the caster has already played the effects and sounds here;
    // sending to all would play them twice.
    if (auto* view = networkView.get()) view->RPC("StartSpecialParticleRemote", RpcTarget::Others);
    specialCount += 1;
    PlayCharacterVoiceOver(character_name);
    EnableDisableAllButtons(false);
    schedule<&Player_Controller::ActivateButtons>(kButtonsBackSeconds);
    // Tied to the local runner, so an ultimate cast by a bot does not count towards the player's
    // tasks.
    if (isLocalRunner()) dv::game::RecordTaskProgress(world(), TaskMetric::UltimateSkillUsed);
}

// Does more than choose the target: it also warns a targeted runner, starts the delayed damage,
// locks the button and starts the cooldown. Calling it just to look up a target would therefore
// spend the ultimate.
void Player_Controller::DetermineDestinationPlayer(int playerNumber, bool isUltimate) {
    bool atBoss = playerNumber == kBossTargetNumber;
    if (atBoss) {
        playerToSend = world().findWithTag("Boss");
    } else if (auto* match = dv::game::MatchRoom::Shared(world())) {
        for (auto* slot : {&match->Player1, &match->Player2, &match->Player3})
            if (auto* runner = slot->get(); runner && viewIdOf(runner) == playerNumber) playerToSend = runner;
    }
    auto* target = playerToSend.get();
    if (!atBoss && dv::game::combat::runnerOf(target))
        sendOn(target, "SpawnDamageIndicator", RpcTarget::Others, {});
    // Only the chosen branch creates its routine. The wait is the row's damageDelay, so the hit
    // falls in time with the effects.
    if (const Ultimate* u = ultimateOf(character_name))
        startRoutine(atBoss ? CallBossDamageProcedure(u->damageDelay, isUltimate)
                            : CallDamageProcedure(u->damageDelay, isUltimate));
    // Bots have no part in the HUD; without this test a bot's ultimate would lock the player's
    // button.
    if (!isBot)
        if (auto* ult = hudButton(&GameplayInterfaceContainer::ultimateSkillButton)) ult->interactable = false;
    startRoutine(SpecialEffectCooldown(kUltimateCooldown));
}

// The target is read after the wait, so what counts is who playerToSend refers to when the blow
// lands. The skill and caster sent along are read at that moment too.
dv::engine::Routine Player_Controller::CallDamageProcedure(float delay, bool isUltimate) {
    co_await dv::engine::wait(delay);
    auto* target = playerToSend.get();
    if (!dv::game::combat::runnerOf(target)) co_return;  // no longer a runner: no damage
    std::string caster = profileName();
    // Goes out ahead of TakeDamage on the same target; keep the two in this order.
    sendOn(target, "StopSending", RpcTarget::All, {});
    sendOn(target, "TakeDamage", RpcTarget::All,
           {character_name, caster, lastUsedSkill, playerViewID, isUltimate});
}

// The boss is looked up again by its tag after the wait, as it may have gone meanwhile. The 200
// points follow only when sendOn reports success, so a blow that could not be sent scores nothing.
dv::engine::Routine Player_Controller::CallBossDamageProcedure(float delay, bool isUltimate) {
    co_await dv::engine::wait(delay);
    auto* boss = world().findWithTag("Boss");
    if (!boss || !sendOn(boss, "TakeDamage", RpcTarget::All, {isUltimate})) co_return;  // the boss has left
    if (auto* view = networkView.get()) view->RPC("AddToScore", RpcTarget::All, 200);
}

// The others show the caster's ultimate (its pose comes with the streamed state).
void Player_Controller::StartSpecialParticleRemote() {
    // Repeats the looks and sounds alone. Damage, cooldown and vibration are left to the caster's
    // side, otherwise each receiver would add its own.
    if (const Ultimate* u = ultimateOf(character_name)) {
        u->effects(*this, playerToSend.get());
        if (auto* snd = SoundContainer::Shared(world()))
            for (std::size_t i = 0; i < u->soundCount; ++i)
                playEffectSound(u->sounds[i].delay, snd->*u->sounds[i].clip);
    }
    schedule<&Player_Controller::changeStateToRun>(kRemoteReturnSeconds);
}

void Player_Controller::PlayCharacterVoiceOver(std::string character) {
    // Keeps the line to the side that owns this controller. Nothing is sent to the others for it.
    if (!isOwnedHere()) return;
    auto family = voiceFamilyOf(character);
    auto* voices = VoiceOverContainer::Shared(world());
    if (family.empty() || !voices) return;
    // Any stored language other than "TR", including none at all, falls back to the "ENG" lines.
    std::string code = PrefKeys::text(world().prefs(), PrefKeys::Language) == "TR" ? "TR" : "ENG";
    if (auto clip = voices->pick(family, code, random()))
        startRoutine(PlayAudioWithDelay(kVoiceDelay, clip->clip, "voiceover"));
}

// The device belongs to the local player: bots the master drives for the room shake nothing.
void Player_Controller::VibratePhone() {
    if (!isLocalRunner()) return;
    if (PrefKeys::isOn(world().prefs(), PrefKeys::Vibration)) world().app().vibrate();
}

// ---- the shield ----

void Player_Controller::DeployShield() {
    if (!isDefenceReady) return;
    isDefenceReady = false;  // ready again when the cooldown ends
    // The others set the flag and run their own 4 second timer, so no second message is needed to
    // end the protection.
    if (auto* view = networkView.get()) view->RPC("DeployShieldRemote", RpcTarget::Others);
    playAll(Shield);
    isPlayerProtected = true;
    schedule<&Player_Controller::StopProjectingPlayer>(kShieldSeconds);
    if (!isBot)
        if (auto* def = hudButton(&GameplayInterfaceContainer::defenceSkillButton)) def->interactable = false;
    startRoutine(DefenceCooldown(kShieldCooldown));
    if (isTutorial) TutorialSwipeBridge("defTap");
}

// Unlike DeployShield it leaves isDefenceReady, the cooldown and the button alone, since those
// matter on the owner's side.
void Player_Controller::DeployShieldRemote() {
    playAll(Shield);
    isPlayerProtected = true;
    schedule<&Player_Controller::StopProjectingPlayer>(kShieldSeconds);
}

// ---- protection and cooldowns ----

// Every protection schedules its own end; the first to come ends it.
void Player_Controller::StopProjectingPlayer() {
    isPlayerProtected = false;
}

dv::engine::Routine Player_Controller::SpecialEffectCooldown(int cooldownTime) {
    // Set once to the full length; the routine does not count it down and relies on its own wait.
    specialTimer = static_cast<float>(cooldownTime);
    co_await dv::engine::waitRealtime(
        static_cast<float>(cooldownTime));  // real time: slow motion does not lengthen it
    // Readiness returns for bots as well, so they can cast again; the button is touched for the
    // local runner alone.
    isSpecialReady = true;
    if (isLocalRunner())
        if (auto* ult = hudButton(&GameplayInterfaceContainer::ultimateSkillButton)) ult->interactable = true;
}

// Works as SpecialEffectCooldown does, with its own timer, flag and button, so the shield and the
// ultimate recover independently.
dv::engine::Routine Player_Controller::DefenceCooldown(int cooldownTime) {
    defenceTimer = static_cast<float>(cooldownTime);
    co_await dv::engine::waitRealtime(static_cast<float>(cooldownTime));
    isDefenceReady = true;
    if (isLocalRunner())
        if (auto* def = hudButton(&GameplayInterfaceContainer::defenceSkillButton)) def->interactable = true;
}
