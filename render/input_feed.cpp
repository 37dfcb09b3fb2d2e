/*
 * Passes SDL events on to the world's InputSystem. handle() takes one event at a time: pointer
 * positions go through local() to become relative to the letterbox, and key codes go through
 * keyOf(). A pressed key then passes through key(), which renews its HUD binding before reporting
 * it. setViewport() must come before pointer events, since both the screen size and the positions
 * depend on it.
 */
#include "render/input_feed.h"

#include <string_view>

#include <SDL.h>

#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/player/runner_hooks.h"

namespace dv::render {

namespace {
// A reference with no button behind it gives null, which bindHudButton() turns into an unbound
// key.
engine::SceneObject* objectOf(const engine::Ref<engine::Button>& button) {
    auto* b = button.get();
    return b ? &b->gameObject() : nullptr;
}

// The target plate (0 to 2) a key chooses, or -1.
int targetOf(engine::Key key) {
    switch (key) {
        case engine::Key::Digit1: return 0;
        case engine::Key::Digit2: return 1;
        case engine::Key::Digit3: return 2;
        default: return -1;
    }
}

// The HUD object a key presses now: Space the common skill, Q the shield, 1/2/3 a target plate.
// While the target menu is closed 1, 2 and 3 open it, as the ultimate button does, so the next
// press chooses.
engine::SceneObject* hudObjectOf(engine::World& world, engine::Key key) {
    auto* ui = GameplayInterfaceContainer::Shared(world);
    if (!ui) return nullptr;
    if (key == engine::Key::Space) return objectOf(ui->commonSkillButton);
    if (key == engine::Key::Q) return objectOf(ui->defenceSkillButton);
    int target = targetOf(key);
    // This must come before the cast below, where -1 would become a huge index.
    if (target < 0) return nullptr;
    auto* hud = game::RaceHud::Shared(world);
    auto* plate = hud ? hud->enemyNameplate[static_cast<std::size_t>(target)].get() : nullptr;
    // An active plate means the menu is open. Pressing 2 first presses the ultimate button; once
    // plate 1 is active, the next 2 presses that plate.
    if (plate && plate->activeInHierarchy()) return plate;
    return objectOf(ui->ultimateSkillButton);
}
}  // namespace

std::optional<engine::Key> keyOf(int code) {
    // These are key codes, not key positions, so they follow the keyboard layout. SDLK_AC_BACK is
    // Android's back button.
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
    // With a 1280 by 720 box at y 40, a click at y 100 becomes 60. Nothing is clamped, so a point
    // on the bars falls outside the box's range.
    return {x - static_cast<float>(viewport_.x), y - static_cast<float>(viewport_.y)};
}

// The HUD makes and remakes its buttons; the key is bound to the one there now, if any.
void InputFeed::bindHudButton(engine::Key key) {
    // Other keys leave here, or the unbinding below would touch arrows, Escape and the editing
    // keys as well.
    if (key != engine::Key::Space && key != engine::Key::Q && targetOf(key) < 0) return;
    auto& input = world_.system<engine::InputSystem>();
    auto* object = hudObjectOf(world_, key);
    auto* button = object ? object->getComponent<engine::Button>() : nullptr;
    // With no button there now, the old binding goes, so the key cannot press one from an earlier
    // HUD.
    if (button) input.bindKey(key, *button);
    else input.unbindKey(key);
}

void InputFeed::key(engine::Key key) {
    // The binding has to be settled before keyDown() reports the press.
    bindHudButton(key);
    world_.system<engine::InputSystem>().keyDown(key);
}

bool InputFeed::handle(const SDL_Event& e) {
    auto& input = world_.system<engine::InputSystem>();
    switch (e.type) {
        case SDL_QUIT:
            return false;
        case SDL_MOUSEBUTTONDOWN:
            // SDL also makes mouse events out of touches; the finger cases below handle those, and
            // taking both would press twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            input.pointerDown(kMousePointer, local(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement without a held button is hovering, not a drag.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            input.pointerMove(kMousePointer, local(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release counts only after a press seen here, so the two stay paired.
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
            // The remainder makes SDL's 64-bit finger id fit an int and the offset keeps it apart
            // from the mouse: finger 1234 is pointer 334 from down to up.
            int id = kFirstTouchPointer + static_cast<int>(e.tfinger.fingerId % 1000);
            engine::Vec2 at = local(e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h));
            if (e.type == SDL_FINGERDOWN) input.pointerDown(id, at);
            else if (e.type == SDL_FINGERMOTION) input.pointerMove(id, at);
            else input.pointerUp(id, at);
            break;
        }
        case SDL_KEYDOWN:
            // A held key counts once, so holding Space does not press the skill again and again;
            // Backspace repeats to go on erasing.
            if (auto k = keyOf(e.key.keysym.sym); k && (!e.key.repeat || *k == engine::Key::Backspace)) key(*k);
            break;
        case SDL_KEYUP:
            // The release does not rebind, so the binding made at the press still holds even if
            // the HUD has changed since.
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
