#pragma once
// The full-screen announcement of an ultimate, shown to a human player whose runner an ultimate
// hit. SpecialListContainer holds one announcement root per character and publishes itself in the
// class-wide reference `listContainer`; each root carries a SpecialSkillContainer, which plays
// the root's animation and then, with the "Sound" preference "on", its sound and its particle
// effect after their delays.
#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/component.h"

class SpecialSkillContainer : public dv::engine::Component {
  public:
    // The state of the root's animator that shows the announcement (it returns to its default).
    static constexpr std::string_view kAnimationState = "Announce";

    std::string animationCharacter;
    dv::engine::Ref<dv::engine::SceneObject> animationRoot;    // carries the announcement's animator
    std::string animationSound;                                // clip
    dv::engine::Ref<dv::engine::SceneObject> animationEffect;  // particle systems
    float soundDelay = 0;
    float effectDelay = 0;
    dv::engine::Ref<dv::engine::AudioSource> audioSource;

    void StartAnim();
    void StartSound();
    void StartEffect();
};

class SpecialListContainer : public dv::engine::Component {
  public:
    dv::engine::Ref<dv::engine::SceneObject> yakuzaRoot, igorRoot, evaRoot, dwayneRoot, lilyRoot, maryRoot;

    static SpecialListContainer* listContainer(dv::engine::World& world);
    void onCreate() override;

    // Plays the announcement of the character ("yakuza", "eva", "igor", "dwayne", "mary", "lily");
    // any other name shows nothing.
    void StartAnimation(std::string_view character);
    // The root of a character, or null.
    dv::engine::SceneObject* rootOf(std::string_view character) const;
};

namespace dv::game {
// Builds the six announcement roots under `holder` and fills `list` with them.
void buildAnnouncements(engine::World& world, engine::SceneObject& holder, SpecialListContainer& list);
}  // namespace dv::game
