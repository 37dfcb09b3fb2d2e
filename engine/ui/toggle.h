#pragma once
// A toggle: an on/off value flipped by a press; change handlers get the new value.
#include "engine/ui/handlers.h"
#include "engine/ui/selectable.h"

namespace dv::engine {

class Toggle : public Selectable {
  public:
    explicit Toggle(bool on = false) : isOn_(on) {}
    HandlerList<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on) { isOn_ = on; }
    void pointerClick() override { setIsOn(!isOn_); }

  private:
    bool isOn_;
};

}  // namespace dv::engine
