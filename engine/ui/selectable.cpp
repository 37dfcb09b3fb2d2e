/*
 * Combines a control's own flag and active state with the fade groups around it.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/ui_tree.h"

namespace dv::engine {

bool Selectable::isInteractive() const {
    return interactable && isActiveAndEnabled() && UiTree::groupState(&gameObject()).interactable;
}

}  // namespace dv::engine
