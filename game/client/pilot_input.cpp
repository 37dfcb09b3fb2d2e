#include "game/client/pilot_input.h"

#include "engine/input/input_system.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"
#include "engine/world.h"

namespace dv::game::pilot {

namespace {
constexpr int kPilotPointer = 7;

engine::Vec2 centreOnScreen(engine::World& world, const engine::SceneObject& element) {
    auto screen = world.system<engine::InputSystem>().screenSize();
    engine::Rect r = engine::canvasToScreen(engine::canvasRectOf(&element), screen);
    return {r.x + r.width / 2, r.y + r.height / 2};
}
}  // namespace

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
    auto canvas = engine::screenToCanvas(centreOnScreen(world, element), input.screenSize());
    const engine::UiNode* hit = engine::UiTree::hitTest(nodes, canvas);
    if (!hit) return false;
    auto* control = engine::UiTree::controlFor(hit->object);
    return control && &control->gameObject() == &element && control->isInteractive();
}

}  // namespace dv::game::pilot
