#pragma once
// Small lookups the combat sources share: views of runners and the boss target, and the runner a
// scene object is.
#include <string_view>
#include <vector>

#include "engine/world.h"
#include "game/networking/game_network_view.h"

class Player_Controller;

namespace dv::game::combat {

// The network view on the object or its parents: a runner's own, the boss's for its target.
GameNetworkView* viewOf(const engine::SceneObject* object);
// The runner controller on the object, or null (the boss target is no runner).
Player_Controller* runnerOf(const engine::SceneObject* object);
bool isBossTarget(const engine::SceneObject* object);
// Every runner of the scene: the others' and the bots' (tag "Player"), then the local one.
std::vector<engine::SceneObject*> allRunners(engine::World& world);
// The runner whose view has this id, or null.
Player_Controller* runnerWithView(engine::World& world, int viewId);
// The preference "Sound" is "off": new effects are shown without sound.
bool soundOff(engine::World& world);

// The race scene's combat parts with their default data, where the scene has none: the effects
// container, the sound container and the ultimate announcements. Every runner calls it when it
// is created. The podium (EndManager on "Game Master") is the scene's own.
void ensureCombatScene(engine::World& world);

}  // namespace dv::game::combat
