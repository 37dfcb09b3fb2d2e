/*
 * Gives access to the tutorial's prompts and cards by marker word or index. Creation only
 * publishes the component; its fields are filled from outside, and a lookup of a field not yet set
 * gives null, so callers must be ready for that.
 */
#include "game/containers/tutorial_container.h"

#include "engine/world.h"

TutorialContainer* TutorialContainer::Shared(dv::engine::World& world) {
    return world.shared<TutorialContainer>().get();
}

void TutorialContainer::onCreate() {
    world().shared<TutorialContainer>() = this;
}

dv::engine::FadeGroup* TutorialContainer::promptFor(std::string_view word) const {
    struct Prompt {
        std::string_view word;
        Fade TutorialContainer::*field;
    };
    // Two words lead to leftObj, so promptFor alone does not tell the plain swipe from the wall
    // run; showWallRunLine has to set the line.
    static constexpr Prompt kPrompts[] = {
        {"up", &TutorialContainer::upObj},         {"down", &TutorialContainer::downObj},
        {"left", &TutorialContainer::leftObj},     {"wallLeft", &TutorialContainer::leftObj},
        {"right", &TutorialContainer::rightObj},   {"tap", &TutorialContainer::tapObj},
        {"ultTap", &TutorialContainer::ultTapObj}, {"defTap", &TutorialContainer::defTapObj},
        {"boss", &TutorialContainer::bossInfObj},
    };
    for (const auto& p : kPrompts)
        if (p.word == word) return (this->*p.field).get();
    return nullptr;
}

dv::engine::FadeGroup* TutorialContainer::card(int index) const {
    switch (index) {
        case 0:
            return welcomeObj.get();
        case 1:
            return goalObj.get();
        case 2:
            return enemiesObj.get();
        default:
            return nullptr;
    }
}

void TutorialContainer::showWallRunLine(bool wallRun) {
    // The two lines get opposite states, so one shows at a time; each is set on its own, and a
    // missing one is skipped.
    if (auto* line = leftLine.get()) line->setActive(!wallRun);
    if (auto* line = wallRunLine.get()) line->setActive(wallRun);
}
