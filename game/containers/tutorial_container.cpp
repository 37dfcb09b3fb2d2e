#include "game/containers/tutorial_container.h"

#include "engine/world.h"

TutorialContainer* TutorialContainer::Shared(dv::engine::World& world) {
    return world.shared<TutorialContainer>().get();
}

void TutorialContainer::onCreate() {
    world().shared<TutorialContainer>() = this;
}

dv::engine::FadeGroup* TutorialContainer::promptFor(std::string_view word) const {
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

dv::engine::FadeGroup* TutorialContainer::card(int index) const {
    switch (index) {
        case 0: return welcomeObj.get();
        case 1: return goalObj.get();
        case 2: return enemiesObj.get();
        default: return nullptr;
    }
}

void TutorialContainer::showWallRunLine(bool wallRun) {
    if (auto* line = leftLine.get()) line->setActive(!wallRun);
    if (auto* line = wallRunLine.get()) line->setActive(wallRun);
}
