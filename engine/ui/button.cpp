/*
 * Runs click handlers until one of them destroys the button.
 */
#include "engine/ui/button.h"

namespace dv::engine {

bool Button::click() {
    if (!isInteractive()) return false;
    onClick.invoke(token());
    return true;
}

}  // namespace dv::engine
