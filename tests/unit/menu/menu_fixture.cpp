/*
 * Builds a client world with the real menu scene open and drives it as a player would. The
 * constructor stores the preferences, creates the profile and save objects and loads the store's
 * catalogue before it opens the scene, which reads them at its start. The click and back-key
 * helpers then act on that running scene.
 */
#include "unit/menu/menu_fixture.h"

#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/scenes/scenes.h"
#include "game/store/store_catalogue.h"

namespace dv::testing {

MenuWorld::MenuWorld(MenuSetup setup) {
    auto& prefs = w().prefs();
    PrefKeys::set(prefs, PrefKeys::Music, "on");
    PrefKeys::set(prefs, PrefKeys::Sound, setup.sound);
    PrefKeys::set(prefs, PrefKeys::Vibration, "on");
    PrefKeys::set(prefs, PrefKeys::Language, setup.language);
    // Must exist before the scene loads: without this object the menu goes to the login scene.
    auto& player = w().createObject("Player").addComponent<PlayerContainer>();
    player.playerProfile.nickname = "MenuRunner";
    player.playerProfile.playerRank = setup.rank;
    player.playerProfile.playerExperience = setup.experience;
    w().createObject("PlayerSave").addComponent<PlayerSave>();
    std::string error;
    EXPECT_TRUE(w().system<game::StoreData>().load(DV_DATA_DIR, error)) << error;  // the store's catalogue
    w().scenes().load(game::kMenuScene);
    c.run(2.0 / 60);
}

void MenuWorld::click(const std::string& element) {
    auto* o = w().find(element);
    ASSERT_NE(o, nullptr) << element;
    auto* button = o->getComponent<engine::Button>();
    ASSERT_NE(button, nullptr) << element;
    button->click();
}

void MenuWorld::backKey() {
    auto& input = w().system<engine::InputSystem>();
    input.keyDown(engine::Key::Escape);
    // Press and release fall in the same frame; the run that follows lets the menu answer them.
    input.keyUp(engine::Key::Escape);
    c.run(1.0 / 60);
}

}  // namespace dv::testing
