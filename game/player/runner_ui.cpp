/*
 * Looks up scene objects by name and gathers the tutorial's prompts into one struct, from which
 * promptFor picks by action word.
 */
#include "game/player/runner_ui.h"

#include <string>

#include "engine/world.h"

namespace dv::game {

// Destroyed objects can still stand in the world's list, so they are skipped; inactive ones count.
engine::SceneObject* findAnyObject(engine::World& world, std::string_view name) {
    for (auto& o : world.objects())
        if (!o->destroyed() && o->name() == name) return o.get();
    return nullptr;
}

namespace {
// Only the first object of the name is tried; null if it is missing or has no T.
template <typename T>
T* componentOf(engine::World& world, std::string_view name) {
    auto* o = findAnyObject(world, name);
    return o ? o->getComponent<T>() : nullptr;
}
}  // namespace

// Each field costs its own walk through the world's objects, twelve in all, so keep the result.
TutorialPrompts TutorialPrompts::find(engine::World& world) {
    TutorialPrompts p;
    auto fade = [&world](std::string_view name) { return componentOf<engine::FadeGroup>(world, name); };
    p.upObj = fade("upObj");
    p.downObj = fade("downObj");
    p.leftObj = fade("leftObj");
    p.rightObj = fade("rightObj");
    p.tapObj = fade("tapObj");
    p.ultTapObj = fade("ultTapObj");
    p.ultTargetTapObj = fade("ultTargetTapObj");
    p.defTapObj = fade("defTapObj");
    p.bossInfObj = fade("bossInfObj");
    p.trainingEndingPopup = fade("trainingEndingPopup");
    p.blackBGObj = fade("blackBGObj");
    p.proceedTouch = findAnyObject(world, "proceedTouch");
    return p;
}

// ultTargetTapObj, trainingEndingPopup, blackBGObj and proceedTouch answer to no word; callers use
// those fields directly.
engine::FadeGroup* TutorialPrompts::promptFor(std::string_view word) const {
    if (word == "up") return upObj.get();
    if (word == "down") return downObj.get();
    if (word == "left" || word == "wallLeft") return leftObj.get();
    if (word == "right") return rightObj.get();
    if (word == "tap") return tapObj.get();
    if (word == "ultTap") return ultTapObj.get();
    if (word == "defTap") return defTapObj.get();
    if (word == "boss") return bossInfObj.get();
    return nullptr;
}

}  // namespace dv::game
