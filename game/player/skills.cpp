// Player_Controller: the two skill slots, the nine common skills - what the caster does, what
// every client shows on the caster and on the runners a skill reaches - the slow and silence
// effects, the runner's reaction to damage effects, and the small effect and sound routines the
// runner uses everywhere.
#include <array>
#include <cassert>

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/effects_container.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/sound_container.h"
#include "game/player/runner_hooks.h"
#include "game/manager/task_hooks.h"
#include "game/networking/match_room.h"
#include "game/player/combat_util.h"
#include "game/player/player_controller.h"
#include "game/player/projectile_rule.h"

using dv::services::net::RpcTarget;
namespace combat = dv::game::combat;

namespace {
// Time until changeStateToRun is due. The cast delay of 0.85 s is shorter, so a bolt leaves 0.15 s
// before that.
constexpr float kSkillPoseSeconds = 1.0f;
constexpr float kButtonsBackSeconds = 3.0f;
// Times both the raised speed limit of skill 4 and its particles. The boost in onTriggerEnter has
// its own 4.0f for the speed, so change the two together to keep speed and particles in step.
constexpr float kBoostSeconds = 4.0f;
constexpr float kEffectHoldSeconds = 4.0f;  // slow and silence, real time
constexpr float kSlowSpeedLimit = 5.0f;
constexpr float kPickUpPause = 1.0f;
constexpr float kProjectileCastDelay = 0.85f;
constexpr float kDamageGraceSeconds = 3.0f;
constexpr float kImpactSoundDelay = 0.01f;

// The container must be published in the world before any skill sound is played. Callers use the
// reference without a check, and the assert reports a missing one only in builds that keep
// asserts.
SoundContainer& sounds(dv::engine::World& world) {
    auto* s = SoundContainer::Shared(world);
    assert(s && "the race scene has a sound container");
    return *s;
}
EffectsContainer& effects(dv::engine::World& world) {
    auto* e = EffectsContainer::Shared(world);
    assert(e && "the race scene has an effects container");
    return *e;
}

// Does nothing when the object is null or carries no Button, so callers can pass an unset slot
// straight in.
void setButton(dv::engine::SceneObject* o, bool interactable) {
    if (auto* b = o ? o->getComponent<dv::engine::Button>() : nullptr) b->interactable = interactable;
}
}  // namespace

// ---- the inventory ----

void Player_Controller::AddNewSkillToInventory(int newSkill) {
    // Slots fill from the front and StartCommonSkill moves them forward, so a filled second slot
    // means both are taken. A refused skill does not start the pick-up pause below.
    if (skillInventory[1] != 0) {
        DisplaySkillMesssage(SkillType::SkillListFull, 0);
        return;
    }
    // From {0, 0} a new 4 gives {4, 0}, then a 7 gives {4, 7}; a third skill is turned away above.
    skillInventory[skillInventory[0] == 0 ? 0 : 1] = newSkill;
    DisplaySkillMesssage(SkillType::AcquiredSkill, newSkill);
    UpdateSkillInventoryIcons();
    canPlayerCollectLucky = false;
    schedule<&Player_Controller::PlayerCanCollectLucky>(kPickUpPause);
    // The icon update above may just have enabled the first slot, so the tutorial's lock has to
    // come after it. The "tap" area in enterTutorialArea turns the button on again.
    if (isTutorial)
        if (auto* common = hudButton(&GameplayInterfaceContainer::commonSkillButton)) common->interactable = false;
}

void Player_Controller::PlayerCanCollectLucky() {
    canPlayerCollectLucky = true;
}

// The slot images and the first slot's button follow the slots (a silence holds the button off);
// the HUD shows the first skill's name in the runner's language.
void Player_Controller::UpdateSkillInventoryIcons() {
    auto* u = ui();
    // Other runners stop here; otherwise their slots would overwrite the local player's HUD.
    if (!isLocalRunner() || !u) return;
    dv::engine::Image* slots[] = {u->CommonSkillUI1.get(), u->CommonSkillUI2.get()};
    for (std::size_t i = 0; i < 2; ++i)
        if (slots[i]) slots[i]->sprite = u->skillIcon(skillInventory[i]);
    setButton(slots[0] ? &slots[0]->gameObject() : nullptr, skillInventory[0] != 0 && !silenced_);
    // The second slot is for display: its skill can fire only after it has moved to the front.
    setButton(slots[1] ? &slots[1]->gameObject() : nullptr, false);
    if (const std::string* name = u->skillName(skillInventory[0], playerLanguage)) {
        world().system<dv::game::CombatMessages>().skillDescription(*name);
        if (auto* hud = interfaceController.get()) hud->UpdateSkillDescription(*name);
    }
}

// ---- rivals ----

std::vector<dv::engine::SceneObject*> Player_Controller::GatherAllEnemies() const {
    // The caster's choice of targets: the match's other runners, told apart by view id, plus the
    // boss target while the boss has health. Empty room slots are skipped, and without a MatchRoom
    // only the boss can appear.
    std::vector<dv::engine::SceneObject*> rivals;
    int self = viewId();
    if (auto* match = dv::game::MatchRoom::Shared(world()))
        for (auto* slot : {&match->Player1, &match->Player2, &match->Player3})
            if (auto* runner = slot->get(); runner && viewIdOf(runner) != self) rivals.push_back(runner);
    // Health is read from the "DarkMage" object, while the object a skill is aimed at is found by
    // its tag, so both must exist for the boss to count.
    auto* mage = world().find("DarkMage");
    auto* boss = mage ? mage->getComponent<dv::game::BossTarget>() : nullptr;
    if (boss && boss->bossHealth > 0)
        if (auto* target = world().findWithTag("BossTarget")) rivals.push_back(target);
    return rivals;
}

// Serves launchCommonProjectile, which looks for a view id the caster has already chosen. It
// leaves in the caster and a boss without health, because filtering again here could lose the
// target on a client whose boss health differs from the caster's.
std::vector<dv::engine::SceneObject*> Player_Controller::GatherAllEnemiesRemoteOnly() const {
    auto all = dv::game::combat::allRunners(world());
    if (auto* target = world().findWithTag("BossTarget")) all.push_back(target);
    return all;
}

// ---- firing ----

void Player_Controller::StartCommonSkill() {
    // Told before the empty-slot check, so the tutorial hears of the tap even when nothing can
    // fire.
    if (isTutorial) TutorialSwipeBridge("tap");
    int skill = skillInventory[0];
    // An empty slot fires nothing (and counts as no skill used).
    if (skill <= 0) return;
    // The lock and its timed return are set before the rival search, so the early return below
    // still has changeStateToRun on its way.
    isPlayerDashing = true;
    dashLock = true;
    schedule<&Player_Controller::changeStateToRun>(kSkillPoseSeconds);
    // {4, 7} becomes {7, 0}. From here on the fired skill is known only by the local copy.
    skillInventory = {skillInventory[1], 0};
    UpdateSkillInventoryIcons();

    auto rivals = GatherAllEnemies();
    // The skill has already left the inventory, so it is spent. Nothing is sent, lastUsedSkill
    // keeps its old value, the buttons get no pause and no task progress is recorded.
    if (rivals.empty()) {
        log().info("runner", "skill {} found no rival", skill);
        return;
    }
    // One random rival is drawn whatever the skill, but only 2, 3, 5 and 8 aim at it; the area
    // skills walk the whole list. The draw needs range to leave out its upper bound, or the index
    // could run past the end.
    playerToSend = rivals[static_cast<std::size_t>(random().range(0, static_cast<int>(rivals.size())))];
    int self = viewId();
    auto* view = networkView.get();
    auto score = [view](int points) {
        if (view) view->RPC("AddToScore", RpcTarget::All, points);
    };
    // Sent on the rival's own view, so clients react on their copy of that runner and learn the
    // caster from its id. Skill 6 sends the frost effect separately, because
    // PlayEffectOnRemotePlayer does not start it.
    auto reachRunner = [&](dv::engine::SceneObject* rival) {
        sendOn(rival, "PlayEffectOnRemotePlayer", RpcTarget::All, {skill, self});
        if (skill == 6) sendOn(rival, "StartDamageEffect", RpcTarget::All, {std::string("frost")});
        sendOn(rival, "SpawnDamageIndicator", RpcTarget::Others, {});
    };
    // The boss target has damage words of its own. Player_Controller::StartDamageEffect matches
    // none of them, so a runner would ignore them. The default serves 8 and 9; 2, 3 and 4 do not
    // ask for a word.
    auto bossWord = [skill]() -> std::string {
        switch (skill) {
            case 1:
                return "fire_all";
            case 6:
                return "frost_all";
            case 5:
            case 7:
                return "chain";
            default:
                return "silence";
        }
    };

    switch (skill) {
        // Points are added per rival reached: two runners and the boss give 100 + 100 + 200 = 400.
        // The other skills score nothing in this method.
        case 1:
        case 6:
            applyState("common_attack_all", true);
            for (auto* rival : rivals) {
                if (combat::isBossTarget(rival)) {
                    sendOn(rival, "StartDamageEffect", RpcTarget::All, {bossWord()});
                    score(200);
                } else {
                    reachRunner(rival);
                    score(100);
                }
            }
            break;
        case 2:
        case 3:
            applyState("is_kadini_special_skill", true);  // the bolt leaves with the caster's effect
            break;
        case 4:
            // No rival is touched: the limit rises on this copy of the runner, and NormalizeSpeed
            // is due four seconds later.
            speedLimit = kBoostSpeedLimit;
            schedule<&Player_Controller::NormalizeSpeed>(kBoostSeconds);
            break;
        // 5 and 8 are the single-target forms of 7 and 9. PlayEffectOnRemotePlayer slows for 5 and
        // 7 and silences for 8 and 9.
        case 5:
        case 8:
            applyState("common_attack_2", true);
            if (combat::isBossTarget(playerToSend.get()))
                sendOn(playerToSend.get(), "StartDamageEffect", RpcTarget::All, {bossWord()});
            else
                reachRunner(playerToSend.get());
            break;
        case 7:
        case 9:
            applyState(skill == 7 ? "common_attack_2" : "common_attack_all", true);
            for (auto* rival : rivals) {
                if (combat::isBossTarget(rival))
                    sendOn(rival, "StartDamageEffect", RpcTarget::All, {bossWord()});
                else
                    reachRunner(rival);
            }
            break;
        default:
            break;
    }

    lastUsedSkill = skill;
    // The target id matters only for 2 and 3, which launch a bolt; for the other skills the
    // receiver does not read it.
    if (view) view->RPC("StartCommonParticleRemote", RpcTarget::All, skill, viewIdOf(playerToSend.get()));
    // The buttons are due back after three seconds, two seconds later than the end of the pose.
    EnableDisableAllButtons(false);
    schedule<&Player_Controller::ActivateButtons>(kButtonsBackSeconds);
    // Runners other than the local one, such as bots, must not add to this player's task progress.
    if (isLocalRunner()) dv::game::RecordTaskProgress(world(), TaskMetric::SkillUsed);
}

// What every client shows on the caster.
void Player_Controller::StartCommonParticleRemote(int skillNumber, int targetPlayer) {
    // The number arrives by RPC, so anything outside 1 to 9 is dropped before the containers are
    // touched.
    if (skillNumber < 1 || skillNumber > 9) return;
    auto& fx = effects(world());
    auto& snd = sounds(world());
    auto& rnd = random();
    // The light is a lasting object, so it is switched on, replayed and hidden again by
    // DisableEffect after one second, not destroyed; the next cast uses it again.
    auto flash = [this](dv::engine::Ref<dv::engine::SceneObject>& light) {
        auto* o = light.get();
        if (!o) return;
        o->setActive(true);
        dv::engine::ParticleEffect::playAll(*o);
        startRoutine(DisableEffect(o));
    };
    switch (skillNumber) {
        case 1:
            showEffect(fx.fireballCommonAllEffect, 4.0f);
            playEffectSound(0.8f, SoundContainer::pick(snd.fireEffectAudio, rnd));
            schedule<&Player_Controller::changeStateToRun>(kSkillPoseSeconds);
            break;
        case 2:
        case 3:
            flash(skillNumber == 2 ? Red_Flash : Blue_Flash);
            playEffectSound(0.2f, SoundContainer::pick(snd.castEffectAudio, rnd));
            playEffectSound(
                0.6f, SoundContainer::pick(skillNumber == 2 ? snd.bossFireSpell : snd.bossIceSpell, rnd));
            schedule<&Player_Controller::changeStateToRun>(kSkillPoseSeconds);
            launchCommonProjectile(skillNumber, targetPlayer);
            break;
        // The particles stop at 4 s, together with the speed, and the object goes at 8 s. The stop
        // has to come first, as it needs the object. A boost object on the track sends the same
        // number from onTriggerEnter, so this also runs with no skill spent.
        case 4: {
            auto& boost = dv::game::spawnEffect(world(), fx.speedEffect, &gameObject(), soundOff());
            startRoutine(StopEffect(&boost, kBoostSeconds));
            startRoutine(RemoveObject(&boost, 2 * kBoostSeconds));
            break;
        }
        case 5:
        case 7:
            showEffect(fx.blueParticleEffect, 4.0f);
            break;
        case 6:
            showEffect(fx.frostCommonAllEffect, 6.0f);
            playEffectSound(0.8f, SoundContainer::pick(snd.iceEffectAudio, rnd));
            break;
        case 8:
            showEffect(fx.silenceCommonEffect, 4.0f);
            playEffectSound(0.15f, SoundContainer::pick(snd.shadowEffectAudio, rnd));
            break;
        case 9:
            showEffect(fx.silenceCommonAll, 4.0f);
            playEffectSound(0.2f, SoundContainer::pick(snd.shadowEffectAudio, rnd));
            playEffectSound(0.8f, SoundContainer::pick(snd.shadowEffectAudio, rnd));
            break;
        default:
            break;
    }
}

// Each client launches its own copy of the bolt at the target it knows by that view id.
void Player_Controller::launchCommonProjectile(int skillNumber, int targetPlayer) {
    for (auto* candidate : GatherAllEnemiesRemoteOnly()) {
        if (viewIdOf(candidate) != targetPlayer) continue;
        startRoutine(SendProjectileRemote(skillNumber == 2 ? Fireball.get() : Frost_Bolt.get(), candidate));
        return;
    }
    // Only this client goes without the bolt; the caster's flash and sounds have already been
    // started.
    log().info("runner", "skill {}: no target {} here", skillNumber, targetPlayer);
}

// Both objects are held as Refs, because either may be destroyed during the 0.85 s cast delay. A
// target gone by then ends the routine with no bolt.
dv::engine::Routine Player_Controller::SendProjectileRemote(
    dv::engine::Ref<dv::engine::SceneObject> projectile,
    dv::engine::Ref<dv::engine::SceneObject> targetEnemy) {
    co_await dv::engine::wait(kProjectileCastDelay);
    auto* target = targetEnemy.get();
    if (!target) co_return;
    // Read after the wait, so the bolt starts from where the runner is now. Without an output
    // object it starts at the runner's own position.
    auto* out = projectileOutput.get();
    auto from = out ? out->transform.position() : transform().position();
    // The null test keeps a missing projectile from matching an equally unset Frost_Bolt; such a
    // bolt counts as "fire".
    const char* type = projectile.get() && projectile.get() == Frost_Bolt.get() ? "frost" : "fire";
    // Every copy names the caster by its view id, so the client that owns the caster (the master
    // for a bot) applies the hit and credits it.
    dv::game::launchProjectile(world(), projectile.get(), from, *target, type, viewId());
}

// ---- on the runners a skill reaches ----

void Player_Controller::PlayEffectOnRemotePlayer(int EffectToPlay, int senderID) {
    // If the caster has no runner on this client, both strings stay empty and the effect still
    // goes ahead.
    std::string senderProfile, senderCharacter;
    if (auto* sender = dv::game::combat::runnerWithView(world(), senderID)) {
        senderProfile = sender->profileName();
        senderCharacter = sender->character_name;
    }
    auto& fx = effects(world());
    auto* view = networkView.get();
    // 1 and 6 do damage, 5 and 7 slow, 8 and 9 silence. The routines are started on every client
    // and decide for themselves whether they have work: SlowPlayer where the runner is owned,
    // SilencePlayer where it is the local one. The bolts 2 and 3 have no case, as their hit comes
    // from the projectile.
    switch (EffectToPlay) {
        case 1:
        case 6:
            showEffect(EffectToPlay == 1 ? fx.fireballCommonAllEffect : fx.frostCommonAllEffect,
                       EffectToPlay == 1 ? 4.0f : 8.0f);
            // Every client sends one; the owner's readiness window lets the first one count.
            if (view)
                view->RPC("TakeDamage", RpcTarget::All, senderCharacter, senderProfile, EffectToPlay,
                          playerViewID, false);
            break;
        case 5:
        case 7:
            showEffect(fx.slowEffect, 8.0f);
            startRoutine(SlowPlayer());
            StartMessageEffect(EffectType::Slow, senderProfile, senderCharacter, EffectToPlay);
            break;
        case 8:
        case 9:
            showEffect(fx.silenceCommonRemote, 8.0f);
            startRoutine(SilencePlayer());
            StartMessageEffect(EffectType::Silence, senderProfile, senderCharacter, EffectToPlay);
            break;
        default:
            break;
    }
}

void Player_Controller::StartMessageEffect(EffectType effectType, std::string profileName,
                                           std::string characterName, int skillNumber) {
    // The call comes on every client, but the message is only for the player who was hit.
    if (!isLocalRunner()) return;
    world().system<dv::game::CombatMessages>().effect(effectType, profileName, characterName, skillNumber);
}

dv::engine::Routine Player_Controller::SlowPlayer() {
    if (!isOwnedHere()) co_return;
    speedLimit = kSlowSpeedLimit;
    co_await dv::engine::waitRealtime(kEffectHoldSeconds);  // real seconds, not slowed game time
    // Goes back to the fixed normal limit, not to a value saved at the start. With overlapping
    // slows the second would have saved 5 and left the runner at it.
    speedLimit = kNormalSpeedLimit;
}

// The first slot's button stays off for the silence, whatever arrives meanwhile; the first
// silence to end gives it back to the inventory.
dv::engine::Routine Player_Controller::SilencePlayer() {
    if (!isLocalRunner()) co_return;
    // UpdateSkillInventoryIcons reads this flag, so a skill picked up during the silence does not
    // switch the button on.
    silenced_ = true;
    auto* first = hudButton(&GameplayInterfaceContainer::commonSkillButton);
    if (first) first->interactable = false;
    co_await dv::engine::waitRealtime(kEffectHoldSeconds);
    silenced_ = false;
    // The button is looked up again because the HUD may have changed during the wait, and it comes
    // on only if there is a skill to fire.
    if (auto* button = hudButton(&GameplayInterfaceContainer::commonSkillButton)) button->interactable = skillInventory[0] != 0;
}

// A damage effect on a runner (every client): its sound, and for an unprotected runner its
// effect and three seconds of protection.
void Player_Controller::StartDamageEffect(std::string damageType) {
    auto& snd = sounds(world());
    auto& rnd = random();
    // Called only for an unprotected runner, so a hit during protection does not lengthen it:
    // after a hit at 0 s, another at 2 s still leaves the end at 3 s.
    auto protect = [this] {
        isPlayerProtected = true;
        schedule<&Player_Controller::StopProjectingPlayer>(kDamageGraceSeconds);
    };
    // Frost and electric sound on every hit. Fire sounds only on a protected runner, as an
    // unprotected one gets the ground burn instead. Other words do nothing.
    if (damageType == "frost") {
        if (!isPlayerProtected) {
            if (auto* frost = Frost_After.get()) dv::engine::ParticleEffect::playAll(*frost);
            protect();
        }
        playEffectSound(kImpactSoundDelay, SoundContainer::pick(snd.iceEffectAudio, rnd));
    } else if (damageType == "fire") {
        if (isPlayerProtected) {
            playEffectSound(kImpactSoundDelay, SoundContainer::pick(snd.fireEffectAudio, rnd));
            return;
        }
        // The template is read only for its duration, with three seconds as the fallback. The burn
        // itself is a new object, left where the runner was hit.
        auto* templ = Ground_Damage.get();
        auto* templParticles = templ ? templ->getComponent<dv::engine::ParticleEffect>() : nullptr;
        float seconds = templParticles ? templParticles->duration : kDamageGraceSeconds;
        auto& burn = world().createObject("Ground_Damage(Clone)");
        // Kept inactive until position and duration are set, so the effect does not start with its
        // default values.
        burn.setActive(false);
        burn.transform.setPosition(transform().position());
        burn.addComponent<dv::engine::ParticleEffect>().duration = seconds;
        burn.setActive(true);
        world().destroy(burn, seconds);
        protect();
    } else if (damageType == "electric") {
        playEffectSound(kImpactSoundDelay, SoundContainer::pick(snd.spellEffectAudio, rnd));
        if (!isPlayerProtected) protect();
    }
}

// ---- effect and sound routines ----

dv::engine::Routine Player_Controller::PlayAudioWithDelay(float delayTime, std::string audioToSpawn,
                                                          std::string audioType) {
    co_await dv::engine::wait(delayTime);
    // Read after the delay, so turning the sound off while a clip is waiting silences that clip
    // too.
    if (!PrefKeys::isOn(world().prefs(), PrefKeys::Sound)) co_return;
    dv::engine::AudioSource* source = nullptr;
    // Voice lines and effects get an object of their own, so a new effect does not cut off an
    // earlier one. Other types reuse the first AudioSource found on the runner or its children and
    // replace its clip.
    if (audioType == "voiceover" || audioType == "effect") {
        if (audioType == "voiceover") {  // one voice line at a time, in the whole scene
            // The old lines are collected first and changed afterwards, so nothing is altered
            // while the world's list is being walked.
            std::vector<dv::engine::SceneObject*> earlier;
            for (auto& o : world().objects())
                if (!o->destroyed() && o->name() == "Voiceover") earlier.push_back(o.get());
            for (auto* o : earlier) {
                o->setName("Voiceover(ended)");  // gone for lookups at once, destroyed with the tick
                world().destroy(*o);
            }
        }
        // A 2 s clip keeps its holder for 2.1 s; the extra 0.1 s keeps the end from being cut off.
        auto& holder =
            world().createObject(audioType == "voiceover" ? "Voiceover" : "SoundEffect", &gameObject());
        source = &holder.addComponent<dv::engine::AudioSource>(audioToSpawn);
        // The holder goes once its clip has played.
        world().destroy(holder, world().system<dv::engine::AudioClips>().length(audioToSpawn) + 0.1f);
    } else {
        source = gameObject().getComponentInChildren<dv::engine::AudioSource>();
        if (source) source->clip = audioToSpawn;
    }
    // Null only when the runner has no AudioSource to reuse.
    if (source) source->play();
}

// The Ref is checked after the wait, so an object that has gone in the meantime is skipped.
// StopEffect and DisableEffect do the same.
dv::engine::Routine Player_Controller::RemoveObject(dv::engine::Ref<dv::engine::SceneObject> gameObj,
                                                    float time) {
    co_await dv::engine::wait(time);
    if (auto* o = gameObj.get()) world().destroy(*o);
}

dv::engine::Routine Player_Controller::StopEffect(dv::engine::Ref<dv::engine::SceneObject> effect,
                                                  float time) {
    co_await dv::engine::wait(time);
    if (auto* o = effect.get()) dv::engine::ParticleEffect::stopAll(*o, true);
}

dv::engine::Routine Player_Controller::DisableEffect(
    dv::engine::Ref<dv::engine::SceneObject> effectToDisable) {
    co_await dv::engine::wait(1.0f);
    if (auto* o = effectToDisable.get()) o->setActive(false);
}
