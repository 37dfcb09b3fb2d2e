#pragma once
// The interface objects the runner switches in the tutorial: the tutorial's prompts. The runner
// reaches them by their scene names (the tutorial builds them; a missing one is skipped), so this
// file is the list of names both sides use. The HUD's own objects come from
// GameplayInterfaceContainer (game/containers).
#include <string_view>

#include "engine/ref.h"
#include "engine/ui/fade_group.h"

namespace dv::engine {
class World;
class SceneObject;
}

namespace dv::game {

// The tutorial's prompts, by the names of the tutorial container's fields.
struct TutorialPrompts {
    engine::Ref<engine::FadeGroup> upObj, downObj, leftObj, rightObj, tapObj, ultTapObj, ultTargetTapObj, defTapObj,
        bossInfObj, trainingEndingPopup, blackBGObj;
    engine::Ref<engine::SceneObject> proceedTouch;

    static TutorialPrompts find(engine::World& world);
    // The prompt an action area of this word shows ("wallLeft" shows the left prompt); null for
    // other words.
    engine::FadeGroup* promptFor(std::string_view word) const;
};

// The first object of this name, active or not (creation order).
engine::SceneObject* findAnyObject(engine::World& world, std::string_view name);

}  // namespace dv::game
