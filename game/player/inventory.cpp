// Player_Controller: the two skill slots that mystery boxes fill, protection, the cooldowns the
// runner starts with, its delayed sounds, the speed effect, messages and the finish hand-off.
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/milestones.h"
#include "engine/world.h"
#include "game/account/preference_keys.h"
#include "game/player/player_controller.h"
#include "game/player/runner_assets.h"

namespace assets = dv::game::runner_assets;

// ---- skill slots ----

void Player_Controller::AddNewSkillToInventory(int newSkill) {
    if (skillInventory[1] != 0) {
        DisplaySkillMesssage(SkillType::SkillListFull, 0);
        return;
    }
    skillInventory[skillInventory[0] == 0 ? 0 : 1] = newSkill;
    DisplaySkillMesssage(SkillType::AcquiredSkill, newSkill);
    UpdateSkillInventoryIcons();
    canPlayerCollectLucky = false;
    schedule<&Player_Controller::PlayerCanCollectLucky>(1.0f);
    if (isTutorial)
        if (auto* common = buttons().commonSkill.get()) common->interactable = false;
}

void Player_Controller::PlayerCanCollectLucky() { canPlayerCollectLucky = true; }

// The slot buttons follow the slots (the icons and the skill's description come with the HUD).
void Player_Controller::UpdateSkillInventoryIcons() {
    if (isBot) return;
    auto& b = buttons();
    if (auto* first = b.commonSkill.get()) first->interactable = skillInventory[0] != 0;
    if (auto* second = b.secondSkill.get()) second->interactable = false;
}

// ---- protection and cooldowns ----

void Player_Controller::StopProjectingPlayer() { isPlayerProtected = false; }

dv::engine::Routine Player_Controller::SpecialEffectCooldown(int cooldownTime) {
    specialTimer = static_cast<float>(cooldownTime);
    co_await dv::engine::waitRealtime(static_cast<float>(cooldownTime));
    isSpecialReady = true;
    if (isLocalRunner())
        if (auto* ult = buttons().ultimate.get()) ult->interactable = true;
}

dv::engine::Routine Player_Controller::DefenceCooldown(int cooldownTime) {
    defenceTimer = static_cast<float>(cooldownTime);
    co_await dv::engine::waitRealtime(static_cast<float>(cooldownTime));
    isDefenceReady = true;
    if (isLocalRunner())
        if (auto* def = buttons().defence.get()) def->interactable = true;
}

// ---- sounds and effects ----

dv::engine::Routine Player_Controller::PlayAudioWithDelay(float delayTime, std::string audioToSpawn,
                                                         std::string audioType) {
    co_await dv::engine::wait(delayTime);
    if (!PrefKeys::isOn(world().prefs(), PrefKeys::Sound)) co_return;
    dv::engine::AudioSource* source = nullptr;
    if (audioType == "voiceover" || audioType == "effect") {
        if (audioType == "voiceover")
            for (auto* child : gameObject().children())
                if (child->name() == "Voiceover") world().destroy(*child);
        auto& holder = world().createObject(audioType == "voiceover" ? "Voiceover" : "SoundEffect", &gameObject());
        source = &holder.addComponent<dv::engine::AudioSource>(audioToSpawn);
        // The holder goes once its clip has played.
        world().destroy(holder, world().system<dv::engine::AudioClips>().length(audioToSpawn) + 0.1f);
    } else {
        source = gameObject().getComponentInChildren<dv::engine::AudioSource>();
        if (source) source->clip = audioToSpawn;
    }
    if (source) source->play();
}

// What every client shows on a runner that used a common skill. The speed boost (4) is shown
// here; the other skills' effects come with the combat skills.
void Player_Controller::StartCommonParticleRemote(int skillNumber, int targetPlayer) {
    if (skillNumber < 1 || skillNumber > 9) return;
    if (skillNumber != 4) {
        log().info("runner", "skill {} shown at {}", skillNumber, targetPlayer);
        return;
    }
    auto& effect = world().createObject("speedEffect", &gameObject());
    auto& particles = effect.addComponent<dv::engine::ParticleEffect>();
    particles.playOnAwake = false;
    particles.loop = true;
    particles.play();
    dv::engine::Ref<dv::engine::ParticleEffect> ref(&particles);
    scheduleNamed("StopEffect", assets::kSpeedEffectSeconds, [ref] {
        if (auto* p = ref.get()) p->stop();
    });
    world().destroy(effect, 2 * assets::kSpeedEffectSeconds);
}

// ---- messages ----

void Player_Controller::DisplayActionMesssage(ActionType actionType, std::string profileName,
                                              std::string characterName, int skillNumber) {
    if (!isLocalRunner()) return;
    world().system<dv::game::RunnerEvents>().action(
        {actionType, std::move(profileName), std::move(characterName), skillNumber});
}

void Player_Controller::DisplaySkillMesssage(SkillType skillType, int skillNumber) {
    if (!isLocalRunner()) return;
    world().system<dv::game::RunnerEvents>().skill({skillType, skillNumber});
}

// ---- the finish ----

// The finish line reaches the owner's runner here; the podium, the place bonus and the profile
// update are the match end's. The local runner announces the "finish" milestone.
void Player_Controller::FinishGame() {
    if (!isOwnedHere() || finished_) return;
    finished_ = true;
    world().system<dv::game::RunnerEvents>().finish({viewId(), isBot, clock().gameTime()});
    log().info("runner", "runner {} crossed the finish line{}", viewId(), isBot ? " (bot)" : "");
    if (!isBot) world().system<dv::engine::Milestones>().announce("finish");
}

void Player_Controller::EndTutorial() {
    log().info("runner", "tutorial finished");
    world().system<dv::engine::Milestones>().announce("tutorial-end");
}
