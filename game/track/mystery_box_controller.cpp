/*
 * Hands a skill to the runner that touches a box, then opens and removes the box everywhere.
 * onTriggerEnter decides on the client that owns the touch and sends StartDisappearMystery to all,
 * which schedules DestroyObject. isCollected closes the box against further touches, both there
 * and on the clients that only get the message.
 */
#include "game/track/mystery_box_controller.h"

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/networking/game_network_view.h"
#include "game/networking/match_room.h"

using dv::services::net::RpcTarget;

void MysteryBoxController::onCreate() {
    receive<"StartDisappearMystery", &MysteryBoxController::StartDisappearMystery>();
    // Each box fades on its own copy of the material.
    if (matToClone) {
        auto copy = std::make_shared<dv::game::Material>(*matToClone);
        copy->name = "Dissolve Material";
        for (auto& part : matToInstance)
            if (auto* o = part.get())
                if (auto* r = o->getComponent<dv::game::Renderer>()) r->setMaterial(copy);
    }
    isCollected = false;
    // Without a match room the flag keeps the value it already had.
    if (auto* match = dv::game::MatchRoom::Shared(world())) isTutorial = match->isTutorial;
}

void MysteryBoxController::onTriggerEnter(dv::engine::Collider& other) {
    if (isCollected || other.compareTag("Ignore")) return;
    auto* runner = other.gameObject().getComponent<dv::game::BoxCollector>();
    if (!runner) return;
    bool local = other.compareTag("LocalPlayer");
    if (!local && !runner->isBotRunner()) return;  // a human's copy opens nothing here
    if (runner->hasFreeSkillSlot() && runner->canCollectBoxes()) {
        int skill = isTutorial ? 1 : random().range(1, kSkillCount + 1);
        // Set before the message goes out, so a second runner touching the box in the meantime
        // gets nothing.
        isCollected = true;
        runner->AddNewSkillToInventory(skill);
        if (auto* view = gameObject().getComponent<dv::game::GameNetworkView>())
            view->RPC("StartDisappearMystery", RpcTarget::All);
    } else if (!runner->hasFreeSkillSlot() && runner->canCollectBoxes() && !runner->isBotRunner()) {
        // isCollected stays false here, so the same runner can come back once a slot is free. Bots
        // are left out, as there is no player to tell.
        runner->showSkillListFull();
    }
}

void MysteryBoxController::StartDisappearMystery() {
    isCollected = true;
    // The delay keeps the object alive while the opening animation and the sound play on it.
    schedule<&MysteryBoxController::DestroyObject>(kRemoveAfter);
    if (auto* animator = gameObject().getComponent<dv::engine::Animator>()) animator->crossFade("Lucky_Box_Open", 0.05f);
    dv::engine::ParticleEffect::stopAll(gameObject(), true);
    if (PrefKeys::isOn(world().prefs(), PrefKeys::Sound))
        if (auto* sound = gameObject().getComponent<dv::engine::AudioSource>()) sound->play();
}

void MysteryBoxController::DestroyObject() { world().destroy(gameObject()); }
