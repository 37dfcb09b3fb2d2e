/*
 * Builds the announcement objects of the characters and plays one of them by character name.
 * buildAnnouncements creates the roots and stores them in the list's fields; StartAnimation later
 * finds a root through rootOf and starts the component on it. That component plays the animator at
 * once and schedules its sound and effect.
 */
#include "game/containers/special_list_container.h"

#include <memory>

#include "engine/animation/animator.h"
#include "engine/audio/particle_effect.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"

// ---- one announcement ----

void SpecialSkillContainer::StartAnim() {
    // The animation starts before the preference is read, so it plays with sound switched off too.
    if (auto* root = animationRoot.get())
        if (auto* animator = root->getComponent<dv::engine::Animator>()) animator->play(kAnimationState);
    // Without sound the announcement stays quiet and still: neither its sound nor its effect.
    if (!PrefKeys::isOn(world().prefs(), PrefKeys::Sound)) return;
    // Both delays are scheduled here, side by side, not one after the other: with the 0.3 and 0.5
    // set in buildAnnouncements, the effect follows the sound by 0.2.
    schedule<&SpecialSkillContainer::StartSound>(soundDelay);
    schedule<&SpecialSkillContainer::StartEffect>(effectDelay);
}

void SpecialSkillContainer::StartSound() {
    auto* source = audioSource.get();
    if (!source) return;
    // The clip is assigned on each play, so a changed animationSound is heard from the next
    // StartSound on.
    source->clip = animationSound;
    source->play();
}

void SpecialSkillContainer::StartEffect() {
    if (auto* effect = animationEffect.get()) dv::engine::ParticleEffect::playAll(*effect);
}

// ---- the list ----

SpecialListContainer* SpecialListContainer::listContainer(dv::engine::World& world) {
    return world.shared<SpecialListContainer>("listContainer").get();
}

void SpecialListContainer::onCreate() {
    // The slot is keyed by type and by this string, which must stay equal to the one in
    // listContainer().
    world().shared<SpecialListContainer>("listContainer") = this;
}

// Names are compared exactly, in lower case. A known name whose field is not set also gives null.
dv::engine::SceneObject* SpecialListContainer::rootOf(std::string_view character) const {
    if (character == "yakuza") return yakuzaRoot.get();
    if (character == "eva") return evaRoot.get();
    if (character == "igor") return igorRoot.get();
    if (character == "dwayne") return dwayneRoot.get();
    if (character == "mary") return maryRoot.get();
    if (character == "lily") return lilyRoot.get();
    return nullptr;
}

void SpecialListContainer::StartAnimation(std::string_view character) {
    auto* root = rootOf(character);
    // An unknown name, an unset root and a root without the component all end here quietly.
    auto* announcement = root ? root->getComponent<SpecialSkillContainer>() : nullptr;
    if (announcement) announcement->StartAnim();
}

namespace dv::game {

namespace {
std::shared_ptr<const engine::AnimatorData> announcementGraph() {
    // Built on the first call and then shared by the animators of all the roots; it is const, so
    // none of them can change it for the others.
    static const auto kGraph = [] {
        auto data = std::make_shared<engine::AnimatorData>();
        engine::AnimLayer layer{"Base", "Hidden", {}};
        layer.states.push_back({"Hidden", 1.0f, false, 0.0f});
        // The state takes its name from the constant that StartAnim plays, so the two cannot drift
        // apart.
        layer.states.push_back({std::string(SpecialSkillContainer::kAnimationState), 2.5f, true, 0.2f});
        data->layers.push_back(std::move(layer));
        return data;
    }();
    return kGraph;
}
}  // namespace

void buildAnnouncements(engine::World& world, engine::SceneObject& holder, SpecialListContainer& list) {
    struct Row {
        const char* character;
        engine::Ref<engine::SceneObject> SpecialListContainer::*root;
    };
    // Each row ties a name to the list field that receives its root. The name also forms the
    // object and clip names: "yakuza" gives "yakuzaRoot" and "yakuza_Announcement".
    const Row rows[] = {
        {"yakuza", &SpecialListContainer::yakuzaRoot}, {"igor", &SpecialListContainer::igorRoot},
        {"eva", &SpecialListContainer::evaRoot},       {"dwayne", &SpecialListContainer::dwayneRoot},
        {"lily", &SpecialListContainer::lilyRoot},     {"mary", &SpecialListContainer::maryRoot}};
    for (const auto& row : rows) {
        auto& root = world.createObject(std::string(row.character) + "Root", &holder);
        root.addComponent<engine::Animator>(announcementGraph());
        auto& effect = world.createObject("AnnouncementEffect", &root);
        effect.setActive(false);  // set up before it can play on being switched on
        auto& particles = effect.addComponent<engine::ParticleEffect>();
        // Switching the effect on below must not play it; StartEffect does that when the delay has
        // passed.
        particles.playOnAwake = false;
        particles.duration = 1.5f;
        effect.setActive(true);
        auto& announcement = root.addComponent<SpecialSkillContainer>();
        announcement.animationCharacter = row.character;
        announcement.animationRoot = &root;
        announcement.animationSound = std::string(row.character) + "_Announcement";
        announcement.animationEffect = &effect;
        announcement.soundDelay = 0.3f;
        announcement.effectDelay = 0.5f;
        announcement.audioSource = &root.addComponent<engine::AudioSource>();
        list.*row.root = &root;
    }
}

}  // namespace dv::game
