#pragma once
// Layout data of the race scene's interface (also used by the tutorial): the waiting screen with
// the search status, player count and start-now control, the countdown, the match intro's three
// contestant columns, the black and camera fades, and the disconnect overlay. Labels with a key
// come from the "Match" text table.
#include <span>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

std::span<const Element> matchSceneLayout();

}  // namespace dv::game::layout
