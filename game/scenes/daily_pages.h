#pragma once
// The menu's daily pages: the calendar, the tasks and watch-and-earn, built from their layouts
// under the menu's panels, with their managers (the task and advertising managers once per
// session, kept across scenes) and every reference the menu's container holds for them.
#include "game/scenes/layouts/ui_layout.h"

class MainMenuUIContainer;
class MainSceneUI;

namespace dv::game {

// The advertising manager of the session, made by the first scene that needs it (the menu, or a
// race started straight away) and kept across scenes.
void addAdvertisingManager(engine::World& world);

void buildDailyPages(engine::World& world, const layout::Built& menu, MainMenuUIContainer& container,
                     MainSceneUI& menuUI);

}  // namespace dv::game
