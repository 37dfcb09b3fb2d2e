#pragma once
// The base of the controls a pointer can press: buttons, toggles, sliders and input fields.
// A control reacts only while it is interactive: its own `interactable` flag is on, its object is
// active, the component enabled, and no enclosing fade group forbids interaction.
#include "engine/component.h"
#include "engine/math.h"

namespace dv::engine {

class Selectable : public Component {
  public:
    bool interactable = true;
    bool isInteractive() const;

    // Called by the input system with canvas positions while the control is interactive.
    virtual void pointerDown(Vec2 /*canvas*/) {}
    virtual void pointerDrag(Vec2 /*canvas*/) {}
    // Press and release over the same control.
    virtual void pointerClick() {}
};

}  // namespace dv::engine
