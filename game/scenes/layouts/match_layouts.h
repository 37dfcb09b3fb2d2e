#pragma once
// Layout data of the race scene's interface (also used by the tutorial): the waiting screen with
// the search status, player count and start-now control, the countdown, the match intro's three
// contestant columns, the black, loading and camera fades, the disconnect overlay, the in-match
// HUD, the results screen and the pause menu.
// Labels with a key come from the "Match" text table.
#include <span>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

std::span<const Element> matchSceneLayout();
// The in-match HUD (root "GameplayHud", shown on "MainCanvas"): the progress tracker, the boss
// meter, the skill buttons with their cooldowns and captions, and the ultimate's target menu.
std::span<const Element> hudLayout();
// The pause menu (roots "SettingsPanel" and "QuitWindow", labels of the "Settings" table): the
// settings panel with its toggles, leave and back controls, the frame rate and quality level, and
// the quit window.
std::span<const Element> pauseMenuLayout();
// The results screen (root "finishCanvas", shown at the finish), its labels from the "Results"
// table: the title, each podium place's nameplate, dog tag and number where the final camera
// shows that place (game/scenes/match_scene.cpp), what the race earned, the two ways out with
// the waiting timer of a new search, and the level-up pop-up.
std::span<const Element> resultsLayout();

}  // namespace dv::game::layout
