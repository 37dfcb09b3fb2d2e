#pragma once
// A button: click handlers, added and removed by id, run by click() - a press from the input
// system, a bound key, or game code - only while the button is interactive.
#include "engine/ui/handlers.h"
#include "engine/ui/selectable.h"

namespace dv::engine {

class Button : public Selectable {
  public:
    HandlerList<> onClick;

    // Runs the click handlers if the button is interactive; true when they ran.
    bool click();
    void pointerClick() override { click(); }
};

}  // namespace dv::engine
