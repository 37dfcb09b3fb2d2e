/*
 * Turns the pilots' intentions into pointer, key and text events on the engine's input system.
 * Positions come from an element's canvas rectangle converted to the screen, and the reachability
 * test runs the UI tree's own hit test on that same centre point. Taps and key presses finish
 * within one call, while a swipe keeps its stage and needs further step() calls.
 */
#include "game/client/pilot_input.h"

#include "engine/input/input_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"
#include "engine/world.h"

namespace dv::game::pilot {

namespace {
// Taps and swipes use different pointer ids, so a button can be tapped while a swipe is still
// held.
constexpr int kPilotPointer = 7;
constexpr int kSwipePointer = 8;

engine::Vec2 centreOnScreen(engine::World& world, const engine::SceneObject& element) {
    auto screen = world.system<engine::InputSystem>().screenSize();
    engine::Rect r = engine::canvasToScreen(engine::canvasRectOf(&element), screen);
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

// Sends the events without asking whether anything covers the element; callers that care use
// reachable() or tapIfReachable().
void tap(engine::World& world, const engine::SceneObject& element) {
    auto& input = world.system<engine::InputSystem>();
    engine::Vec2 at = centreOnScreen(world, element);
    input.pointerDown(kPilotPointer, at);
    input.pointerUp(kPilotPointer, at);
}

void typeText(engine::World& world, const std::string& utf8) {
    world.system<engine::InputSystem>().textInput(utf8);
}

void pressKey(engine::World& world, engine::Key key) {
    auto& input = world.system<engine::InputSystem>();
    input.keyDown(key);
    input.keyUp(key);
}

bool reachable(engine::World& world, const engine::SceneObject& element) {
    auto& input = world.system<engine::InputSystem>();
    auto nodes = engine::UiTree::collect(world);
    // The hit test works in canvas space, so the screen point is converted back.
    auto canvas = engine::screenToCanvas(centreOnScreen(world, element), input.screenSize());
    const engine::UiNode* hit = engine::UiTree::hitTest(nodes, canvas);
    if (!hit) return false;
    // The hit may be a child such as a label, so its owning control is what gets compared with the
    // element.
    auto* control = engine::UiTree::controlFor(hit->object);
    return control && &control->gameObject() == &element && control->isInteractive();
}

bool tapIfReachable(engine::World& world, engine::SceneObject* element) {
    if (!element || !element->activeInHierarchy() || !reachable(world, *element)) return false;
    tap(world, *element);
    return true;
}

// Only presses; the caller must call step() on two later frames to move and release.
void Swipe::start(engine::World& world, const std::string& direction) {
    auto& input = world.system<engine::InputSystem>();
    engine::Vec2 screen = input.screenSize();
    input.pointerDown(kSwipePointer, {screen.x / 2, screen.y / 2});
    direction_ = direction;
    stage_ = 1;
}

void Swipe::step(engine::World& world) {
    if (stage_ == 0) return;
    auto& input = world.system<engine::InputSystem>();
    engine::Vec2 screen = input.screenSize();
    // Stage 1 moves half the distance and stage 2 releases at the full one. On a screen 1080 high
    // that is 81 and then 162 from the centre. Up subtracts, since screen y grows downwards.
    float length = screen.y * kLength * static_cast<float>(stage_) / 2;
    engine::Vec2 to{screen.x / 2, screen.y / 2};
    if (direction_ == "up") to.y -= length;
    if (direction_ == "down") to.y += length;
    if (direction_ == "left") to.x -= length;
    if (direction_ == "right") to.x += length;
    if (stage_ == 1) {
        input.pointerMove(kSwipePointer, to);
        stage_ = 2;
    } else {
        input.pointerUp(kSwipePointer, to);
        stage_ = 0;
    }
}

}  // namespace dv::game::pilot
