#pragma once
// Turns SDL's events into the world's input (engine/input): the left mouse button and touches
// are pointers (they press interface controls and feed the swipe and tap recognisers), arrows
// are swipes, Space, 1/2/3 and Q press the HUD's common-skill, ultimate-target and shield
// buttons where the scene has them, Escape is the back key, Enter and Backspace edit, and
// typed text reaches the focused input field. Positions are taken inside the 16:9 letterbox.
#include <optional>

#include "engine/input/keys.h"
#include "engine/math.h"
#include "render/window.h"

union SDL_Event;

namespace dv::engine {
class World;
}

namespace dv::render {

class InputFeed {
public:
    explicit InputFeed(engine::World& world) : world_(world) {}
    // The letterbox, in the window's event units.
    void setViewport(Viewport viewport);
    // False for a request to close the window.
    bool handle(const SDL_Event& event);

    static constexpr int kMousePointer = 0;
    static constexpr int kFirstTouchPointer = 100;

private:
    engine::Vec2 local(float x, float y) const;
    void key(engine::Key key);
    void bindHudButton(engine::Key key);
    engine::World& world_;
    Viewport viewport_;
    bool mouseDown_ = false;
};

// The engine's key for an SDL key code, if the game reads it.
std::optional<engine::Key> keyOf(int sdlKeycode);

}  // namespace dv::render
