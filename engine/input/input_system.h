#pragma once
// The input of one world. The front end (or a test) feeds pointer, key and text events between
// ticks; they wait for the start of the next tick (beforeFrame), where each is stamped with the
// world's real time and dispatched in order, before any physics step:
//
// - pointers: a press and release over the same interactive control activates it (a button
//   clicks, a toggle flips, an input field starts editing; a slider follows the drag). The
//   topmost element that catches presses decides, so a fade group that blocks input covers what
//   lies behind it. Every pointer event also feeds the gesture recognisers.
// - keys: arrows make a synthetic swipe in the registered swipe recognisers (the same states and
//   callbacks as a finger); a key bound to a button clicks it; key handlers hear every key.
//   Escape presses the device back key at once, so the coming tick sees it. While an input field
//   is being edited, keys go to it instead: Enter and Escape end the edit, Backspace deletes, the
//   rest are swallowed.
// - text: typed characters go to the field being edited.
//
// Main thread only, like the rest of the world.
#include <memory>
#include <string>
#include <vector>

#include "engine/input/gestures.h"
#include "engine/input/keys.h"
#include "engine/ref.h"
#include "engine/system.h"
#include "engine/ui/handlers.h"

namespace dv::engine {

class Button;
class InputField;
class Selectable;

class InputSystem : public WorldSystem {
  public:
    explicit InputSystem(World& world);
    int order() const override { return -100; }
    void beforeFrame() override;

    void pointerDown(int pointerId, Vec2 pixels);
    void pointerMove(int pointerId, Vec2 pixels);
    void pointerUp(int pointerId, Vec2 pixels);
    void pointerCancel(int pointerId);
    void keyDown(Key key);
    void keyUp(Key key);
    void textInput(std::string utf8);

    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return gestures_.screenSize; }
    Gestures& gestures() { return gestures_; }

    void bindKey(Key key, Button& button);
    void unbindKey(Key key);
    HandlerList<Key> onKeyDown;
    bool keyHeld(Key key) const;

    struct Pointer {
        int id;
        Vec2 position;  // pixels
        double downTime;
    };
    // Pointers down after the events dispatched so far (the front end's touch markers).
    const std::vector<Pointer>& pointers() const { return pointers_; }

  private:
    struct Event {
        enum Kind { PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, Text, EndEdit };
        Event(Kind k, int pointerId = 0, Vec2 pixels = {}, Key k2 = Key::Escape)
            : kind(k), id(pointerId), position(pixels), key(k2) {}
        Kind kind;
        int id;
        Vec2 position;
        Key key;
        std::string text;
    };

    void dispatchPointer(const Event& e, double now);
    void dispatchKey(const Event& e);
    void pressUi(int id, Vec2 pixels);
    void releaseUi(int id, Vec2 pixels);
    Selectable* controlAt(Vec2 pixels) const;
    Pointer* findPointer(int id);

    Gestures gestures_;
    std::vector<Event> queue_;
    std::vector<Pointer> pointers_;
    struct Press {
        int id;
        Ref<Selectable> control;
    };
    std::vector<Press> presses_;
    struct Binding {
        Key key;
        Ref<Button> button;
    };
    std::vector<Binding> bindings_;
    std::vector<Key> held_;
    std::shared_ptr<char> alive_ = std::make_shared<char>(0);  // lifetime token for handler runs
};

}  // namespace dv::engine
