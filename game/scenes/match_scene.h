#pragma once
// The objects the race scene and the tutorial share: the match room on "Network" with the intro,
// "Game Master", the lanes, the boss, the cameras, the containers, the interface and the runner
// template. race_scene.cpp and tutorial_scene.cpp call it with their own settings.
#include "engine/world.h"

namespace dv::game {

struct MatchSceneSettings {
    bool tutorial = false;
    float spawnBotCountdown = 15.0f;
    bool showStartNow = false;
};

void buildMatchScene(engine::World& world, const MatchSceneSettings& settings);
// The in-match HUD's objects from its layout, handed to the InterfaceController on "Game Master"
// with their clicks connected, and the combat messages' banners with their MessageManager (also
// on "Game Master"); the tracker's markers span `courseLength`. Returns the HUD's root.
engine::SceneObject& buildHud(engine::World& world, float courseLength);
// The swipe and tap input of the runner (DemoScriptSwipe on "SwipeInput"), made after the track.
void addSwipeInput(engine::World& world);

}  // namespace dv::game
