#include "game/interface/tutorial_intro_manager.h"

#include "engine/world.h"
#include "game/networking/match_room.h"

TutorialIntroManager* TutorialIntroManager::Shared(dv::engine::World& world) {
    return world.shared<TutorialIntroManager>().get();
}

void TutorialIntroManager::onCreate() {
    world().shared<TutorialIntroManager>() = this;
}

dv::engine::Routine TutorialIntroManager::StartIntroSequence() {
    co_await dv::engine::nextFrame();
    isSequenceFinished = true;
    if (auto* match = dv::game::MatchRoom::Shared(world())) match->TutorialIntroEndedBridge();
}
