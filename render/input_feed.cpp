#include "render/input_feed.h"

#include <string_view>

#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "game/player/runner_ui.h"

namespace dv::render {

namespace {
// The HUD button a key presses.
std::string_view hudButtonOf(engine::Key key) {
    switch (key) {
        case engine::Key::Space: return game::hud::kCommonSkillButton;
        case engine::Key::Digit1: return "TargetButton1";
        case engine::Key::Digit2: return "TargetButton2";
        case engine::Key::Digit3: return "TargetButton3";
        case engine::Key::Q: return game::hud::kDefenceButton;
        default: return {};
    }
}
}  // namespace

std::optional<engine::Key> keyOf(int code) {
    switch (code) {
        case SDLK_LEFT: return engine::Key::Left;
        case SDLK_RIGHT: return engine::Key::Right;
        case SDLK_UP: return engine::Key::Up;
        case SDLK_DOWN: return engine::Key::Down;
        case SDLK_SPACE: return engine::Key::Space;
        case SDLK_1: case SDLK_KP_1: return engine::Key::Digit1;
        case SDLK_2: case SDLK_KP_2: return engine::Key::Digit2;
        case SDLK_3: case SDLK_KP_3: return engine::Key::Digit3;
        case SDLK_q: return engine::Key::Q;
        case SDLK_ESCAPE: case SDLK_AC_BACK: return engine::Key::Escape;
        case SDLK_RETURN: case SDLK_KP_ENTER: return engine::Key::Enter;
        case SDLK_BACKSPACE: return engine::Key::Backspace;
        default: return std::nullopt;
    }
}

void InputFeed::setViewport(Viewport viewport) {
    viewport_ = viewport;
    world_.system<engine::InputSystem>().setScreenSize(
        {static_cast<float>(viewport.width), static_cast<float>(viewport.height)});
}

engine::Vec2 InputFeed::local(float x, float y) const {
    return {x - static_cast<float>(viewport_.x), y - static_cast<float>(viewport_.y)};
}

// The HUD makes and remakes its buttons; the key is bound to the one there now, if any.
void InputFeed::bindHudButton(engine::Key key) {
    std::string_view name = hudButtonOf(key);
    if (name.empty()) return;
    auto& input = world_.system<engine::InputSystem>();
    auto* object = game::findAnyObject(world_, name);
    // 1, 2 and 3 choose the ultimate's target; while the target menu is closed they open it,
    // as the ultimate button does, so the next press chooses.
    bool target = key == engine::Key::Digit1 || key == engine::Key::Digit2 || key == engine::Key::Digit3;
    if (target && (!object || !object->activeInHierarchy()))
        object = game::findAnyObject(world_, game::hud::kUltimateButton);
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    if (button) input.bindKey(key, *button);
    else input.unbindKey(key);
}

void InputFeed::key(engine::Key key) {
    bindHudButton(key);
    world_.system<engine::InputSystem>().keyDown(key);
}

bool InputFeed::handle(const SDL_Event& e) {
    auto& input = world_.system<engine::InputSystem>();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            input.pointerDown(kMousePointer, local(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            input.pointerMove(kMousePointer, local(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
            mouseDown_ = false;
            input.pointerUp(kMousePointer, local(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Touches come in 0..1 of the window.
            int w = 0, h = 0;
            if (SDL_Window* window = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(window, &w, &h);
            int id = kFirstTouchPointer + static_cast<int>(e.tfinger.fingerId % 1000);
            engine::Vec2 at = local(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            if (e.type == SDL_FINGERDOWN) input.pointerDown(id, at);
            else if (e.type == SDL_FINGERMOTION) input.pointerMove(id, at);
            else input.pointerUp(id, at);
            break;
        }
        case SDL_KEYDOWN:
            if (auto k = keyOf(e.key.keysym.sym); k && (!e.key.repeat || *k == engine::Key::Backspace)) key(*k);
            break;
        case SDL_KEYUP:
            if (auto k = keyOf(e.key.keysym.sym)) input.keyUp(*k);
            break;
        case SDL_TEXTINPUT:
            input.textInput(e.text.text);
            break;
        default:
            break;
    }
    return true;
}

}  // namespace dv::render
