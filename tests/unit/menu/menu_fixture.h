#pragma once
// A client world in the real "Menu" scene: the persistent player the login leaves (rank and
// experience as a case needs), PlayerSave, the settings preferences, and the shipped texts.
#include <string>

#include "engine/audio/audio_log.h"
#include "game/containers/player_container.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {

struct MenuSetup {
    int rank = 1;
    int experience = 0;
    std::string sound = "on";
    std::string language = "ENG";
};

struct MenuWorld {
    explicit MenuWorld(MenuSetup setup = {});
    ClientWorld c{newStore()};

    engine::World& w() { return c.w(); }
    MainSceneUI& menu() { return *w().findComponent<MainSceneUI>(); }
    MainMenuUIContainer& ui() { return *MainMenuUIContainer::Shared(w()); }
    PlayerContainer& player() { return *PlayerContainer::Shared(w()); }
    const std::string& scene() { return w().scenes().activeScene(); }
    int clicks() { return w().system<engine::AudioLog>().count("Button_Click"); }
    // Presses the scene's button by its element name, as a tap would.
    void click(const std::string& element);
    // The device back key (Escape on a computer), through the input system, and one frame.
    void backKey();
};

}  // namespace dv::testing
