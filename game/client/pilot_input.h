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
// A tap on the element when it is shown and a press would reach it; false otherwise.
bool tapIfReachable(engine::World& world, engine::SceneObject* element);

// A swipe from the middle of the screen: a press, a move and a release on three frames, with a
// pointer apart from the taps' (so a tap never ends it).
class Swipe {
  public:
    // Screen distance of a swipe, as a share of the screen's height.
    static constexpr float kLength = 0.15f;

    // Presses for a swipe "left", "right", "up" or "down".
    void start(engine::World& world, const std::string& direction);
    // Sends the swipe's next event (the move, then the release).
    void step(engine::World& world);
    bool busy() const { return stage_ > 0; }

  private:
    std::string direction_;
    int stage_ = 0;  // pointer events sent so far (0: none under way)
};

}  // namespace dv::game::pilot
