#pragma once
// Layout data of the tutorial's interface, over the race scene's: the three introduction cards,
// the prompts of the course markers, the boss card, the closing card, the dark backdrop behind a
// prompt (drawn under the HUD, so the button a prompt names stays in plain sight), the
// tap-to-continue control and the loading cover of the tutorial's exit. Labels come from the
// "Tutorial" text table.
#include <span>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

std::span<const Element> tutorialLayout();

}  // namespace dv::game::layout
