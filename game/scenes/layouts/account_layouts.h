#pragma once
// Layout data of the opening scene (login) and the loading scene.
#include <span>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

std::span<const Element> openingSceneLayout();
std::span<const Element> loadingSceneLayout();

}  // namespace dv::game::layout
