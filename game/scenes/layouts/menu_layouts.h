#pragma once
// Layout data of the main menu: the main page (player card with rank bar, coins, the page buttons,
// the runner stage, play with the search timer, the social pages), the settings panel, the quit
// dialog, the framed panels of the store, friends, tasks, daily rewards and watch-and-earn, and
// the covers. Labels come from the "MainMenu" text table unless a row names another.
#include <span>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

std::span<const Element> menuSceneLayout();

}  // namespace dv::game::layout
