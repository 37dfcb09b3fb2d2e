/*
 * Stores an on/off state and runs the handlers only when it changes.
 */
#include "engine/ui/toggle.h"

namespace dv::engine {

void Toggle::setIsOn(bool on) {
    if (on == isOn_) return;
    isOn_ = on;
    onValueChanged.invoke(token(), on);
}

}  // namespace dv::engine
