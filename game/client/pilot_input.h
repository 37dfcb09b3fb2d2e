#pragma once
// How the autopilot touches the game: the same events the front end feeds the input system -
// a press and release at the middle of an element, typed text, keys.
#include <string>

#include "engine/input/keys.h"

namespace dv::engine {
class SceneObject;
class World;
}  // namespace dv::engine

namespace dv::game::pilot {

// A tap at the centre of the element's rectangle (on screen, as a finger would).
void tap(engine::World& world, const engine::SceneObject& element);
void typeText(engine::World& world, const std::string& utf8);
void pressKey(engine::World& world, engine::Key key);
// Whether a press at the element's centre would reach it (nothing covering it, interactive).
bool reachable(engine::World& world, const engine::SceneObject& element);

}  // namespace dv::game::pilot
