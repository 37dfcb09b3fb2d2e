/*
 * Queues input between ticks and replays it in order at the start of a frame. A pointer event
 * updates the list of pointers that are down, then the interface, then the gesture recognisers.
 * The control pressed by each pointer is remembered until the lift, which decides whether it is
 * clicked. A key goes to the field being edited if there is one, otherwise to swipes, bound
 * buttons and key handlers in that order.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/layout_system.h"
#include "engine/ui/tweens.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_tree.h"
#include "engine/world.h"

namespace dv::engine {

namespace {
SwipeDirection arrowDirection(Key k) {
    switch (k) {
        case Key::Left:
            return SwipeDirection::Left;
        case Key::Right:
            return SwipeDirection::Right;
        case Key::Up:
            return SwipeDirection::Up;
        case Key::Down:
            return SwipeDirection::Down;
        default:
            // Any stands for "not an arrow" here, and dispatchKey makes no swipe for it.
            return SwipeDirection::Any;
    }
}
}  // namespace

InputSystem::InputSystem(World& world) : WorldSystem(world) {
    // Button handlers run inside beforeFrame and commonly start fades: the systems they reach
    // must exist before the world walks its system list.
    world.system<Tweens>();
    world.system<LayoutSystem>();
}

void InputSystem::setScreenSize(Vec2 pixels) {
    // A zero or negative size is ignored and the last good one stays in use.
    if (pixels.x > 0 && pixels.y > 0) gestures_.screenSize = pixels;
}

void InputSystem::pointerDown(int id, Vec2 p) {
    queue_.push_back({Event::PointerDown, id, p});
}
void InputSystem::pointerMove(int id, Vec2 p) {
    queue_.push_back({Event::PointerMove, id, p});
}
void InputSystem::pointerUp(int id, Vec2 p) {
    queue_.push_back({Event::PointerUp, id, p});
}
void InputSystem::pointerCancel(int id) {
    queue_.push_back({Event::PointerCancel, id});
}
void InputSystem::keyUp(Key key) {
    queue_.push_back({Event::KeyUp, 0, {}, key});
}

void InputSystem::textInput(std::string utf8) {
    Event e{Event::Text};
    e.text = std::move(utf8);
    queue_.push_back(std::move(e));
}

void InputSystem::keyDown(Key key) {
    if (key == Key::Escape) {
        // The back key is read during the tick; pressing it now lets the coming tick see it.
        // While a field is edited, Escape only ends the edit (a phone's back key closes the
        // keyboard first).
        if (InputField::focused(world())) {
            // Queued rather than done at once, so text typed before the Escape still reaches the
            // field. No KeyDown goes with it: bindings, key handlers and keyHeld do not see this
            // press.
            queue_.push_back({Event::EndEdit});
            return;
        }
        world().app().pressBackKey();
    }
    queue_.push_back({Event::KeyDown, 0, {}, key});
}

void InputSystem::bindKey(Key key, Button& button) {
    // A key has at most one button, so a new binding replaces the old one; a button may still have
    // several keys.
    unbindKey(key);
    bindings_.push_back({key, Ref<Button>(&button)});
}

void InputSystem::unbindKey(Key key) {
    std::erase_if(bindings_, [key](const Binding& b) { return b.key == key; });
}

bool InputSystem::keyHeld(Key key) const {
    return std::find(held_.begin(), held_.end(), key) != held_.end();
}

// The result points into pointers_ and is good only until that vector next changes.
InputSystem::Pointer* InputSystem::findPointer(int id) {
    for (auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

void InputSystem::beforeFrame() {
    // One time serves the whole batch, so a down and a move queued in the same tick have no time
    // between them.
    double now = world().clock().realTime();
    // Taken out first, so events queued by a handler during the loop wait for the next tick.
    auto events = std::move(queue_);
    queue_.clear();
    for (auto& e : events) {
        switch (e.kind) {
            case Event::KeyDown:
            case Event::KeyUp:
                dispatchKey(e);
                break;
            case Event::Text:
                // Focus is looked up for each event, since an earlier one in the batch may have
                // moved it. Text with no field being edited is dropped.
                if (auto* field = InputField::focused(world())) field->typeText(e.text);
                break;
            case Event::EndEdit:
                if (auto* field = InputField::focused(world())) field->endEdit();
                break;
            default:
                dispatchPointer(e, now);
                break;
        }
    }
    // Runs after the events, so time limits are judged on the latest positions.
    gestures_.update(now);
}

void InputSystem::dispatchPointer(const Event& e, double now) {
    switch (e.kind) {
        case Event::PointerDown:
            if (findPointer(e.id)) {  // a down we never saw lift: end that touch first
                gestures_.pointerCancel(e.id, now);
                std::erase_if(presses_, [&](const Press& p) { return p.id == e.id; });
                std::erase_if(pointers_, [&](const Pointer& p) { return p.id == e.id; });
            }
            pointers_.push_back({e.id, e.position, now});
            pressUi(e.id, e.position);
            gestures_.pointerDown(e.id, e.position, now);
            break;
        case Event::PointerMove:
            // Moves, lifts and cancels of a pointer that is not down are ignored.
            if (auto* p = findPointer(e.id)) {
                p->position = e.position;
                for (auto& press : presses_)
                    if (press.id == e.id)
                        if (auto* c = press.control.get(); c && c->isInteractive())
                            c->pointerDrag(screenToCanvas(e.position, screenSize()));
                gestures_.pointerMove(e.id, e.position, now);
            }
            break;
        case Event::PointerUp:
            if (findPointer(e.id)) {
                // Removed before the click, so a button handler that reads pointers() no longer
                // finds this one.
                std::erase_if(pointers_, [&](const Pointer& p) { return p.id == e.id; });
                releaseUi(e.id, e.position);
                gestures_.pointerUp(e.id, e.position, now);
            }
            break;
        case Event::PointerCancel:
            if (findPointer(e.id)) {
                std::erase_if(pointers_, [&](const Pointer& p) { return p.id == e.id; });
                // Forgetting the press means a cancelled touch never clicks its control.
                std::erase_if(presses_, [&](const Press& p) { return p.id == e.id; });
                gestures_.pointerCancel(e.id, now);
            }
            break;
        default:
            break;
    }
}

Selectable* InputSystem::controlAt(Vec2 pixels) const {
    // Collected afresh on each call, so a press and its release each see the interface as it is at
    // that moment.
    auto nodes = UiTree::collect(world());
    const UiNode* hit = UiTree::hitTest(nodes, screenToCanvas(pixels, screenSize()));
    return hit ? UiTree::controlFor(hit->object) : nullptr;
}

void InputSystem::pressUi(int id, Vec2 pixels) {
    Selectable* control = controlAt(pixels);
    // A press anywhere but on the field being edited finishes the edit.
    if (auto* f = InputField::focused(world()); f && f != control) f->endEdit();
    if (!control || !control->isInteractive()) return;
    // Only interactive controls are remembered; a control enabled while the finger rests on it is
    // not clicked on release.
    presses_.push_back({id, Ref<Selectable>(control)});
    control->pointerDown(screenToCanvas(pixels, screenSize()));
}

void InputSystem::releaseUi(int id, Vec2 pixels) {
    Ref<Selectable> pressed;
    for (auto it = presses_.begin(); it != presses_.end(); ++it)
        if (it->id == id) {
            pressed = it->control;
            // Dropped before the click, so the press is gone whatever the handler does.
            presses_.erase(it);
            break;
        }
    Selectable* control = pressed.get();
    // Sliding off and lifting elsewhere does nothing, but sliding back before the lift still
    // clicks, because moves leave the press in place.
    if (!control || controlAt(pixels) != control || !control->isInteractive()) return;
    control->pointerClick();
}

void InputSystem::dispatchKey(const Event& e) {
    if (e.kind == Event::KeyUp) {
        // Handled before the field check, so a key released during an edit does not stay held.
        std::erase(held_, e.key);
        return;
    }
    // A repeated down adds no second entry, yet the rest still runs: a repeating Backspace deletes
    // again and a bound button clicks again.
    if (!keyHeld(e.key)) held_.push_back(e.key);
    if (auto* field = InputField::focused(world())) {
        if (e.key == Key::Enter)
            field->endEdit();
        else if (e.key == Key::Backspace)
            field->backspace();
        return;
    }
    if (SwipeDirection d = arrowDirection(e.key); d != SwipeDirection::Any) gestures_.syntheticSwipe(d);
    for (auto& b : bindings_)
        if (b.key == e.key)
            if (auto* button = b.button.get()) {
                button->click();
                // Leaves the loop straight after the click, so a handler may rebind keys without
                // upsetting the iteration.
                break;
            }
    // The token expires with this object, which lets the handler list notice that a handler
    // destroyed the input system.
    onKeyDown.invoke(std::weak_ptr<char>(alive_), e.key);
}

}  // namespace dv::engine
