// The keys that press the race HUD's buttons: Space the common skill, Q the shield, 1/2/3 a
// target of the ultimate - and while the target menu is closed, 1/2/3 open it as the ultimate
// button does, so a player on a keyboard reaches every control.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/world.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/interface/interface_controller.h"
#include "render/input_feed.h"

namespace dv::render {
namespace {

// The HUD's buttons where the race scene keeps them: the skill buttons in the scene's interface
// container, the target plates on the HUD.
struct Hud {
    engine::World world;
    std::map<std::string, int> clicks;
    engine::SceneObject* menu = nullptr;

    Hud() {
        auto& ui = world.createObject("GameplayInterfaceContainer").addComponent<GameplayInterfaceContainer>();
        auto& hud = world.createObject("Game Master").addComponent<InterfaceController>();
        ui.commonSkillButton = &button("CommonSkillUI1", nullptr);
        ui.ultimateSkillButton = &button("UltimateButton", nullptr);
        ui.defenceSkillButton = &button("DefenceButton", nullptr);
        menu = &world.createObject("TargetMenu");
        for (std::size_t i = 0; i < 3; ++i)
            hud.enemyNameplate[i] = &button("TargetButton" + std::to_string(i + 1), menu).gameObject();
        menu->setActive(false);
        world.tick(0.02);
    }
    engine::Button& button(const std::string& name, engine::SceneObject* parent) {
        auto& b = world.createObject(name, parent).addComponent<engine::Button>();
        b.onClick.add([this, name] { ++clicks[name]; });
        return b;
    }
    void press(SDL_Keycode code, InputFeed& feed) {
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = code;
        feed.handle(down);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        feed.handle(up);
        world.tick(0.02);
    }
};

TEST(HudKeys, EachKeyPressesItsButtonAndTargetKeysOpenAClosedMenu) {
    Hud hud;
    InputFeed feed(hud.world);
    hud.press(SDLK_SPACE, feed);
    hud.press(SDLK_q, feed);
    EXPECT_EQ(hud.clicks["CommonSkillUI1"], 1);
    EXPECT_EQ(hud.clicks["DefenceButton"], 1);

    hud.press(SDLK_2, feed);  // menu closed: opens it through the ultimate button
    EXPECT_EQ(hud.clicks["UltimateButton"], 1);
    EXPECT_EQ(hud.clicks["TargetButton2"], 0);

    hud.menu->setActive(true);  // what the ultimate button does in the game
    hud.press(SDLK_2, feed);
    EXPECT_EQ(hud.clicks["TargetButton2"], 1);
    EXPECT_EQ(hud.clicks["UltimateButton"], 1) << "an open menu's key chooses, not toggles";
}

}  // namespace
}  // namespace dv::render
