// The keys that press the race HUD's buttons: Space the common skill, Q the shield, 1/2/3 a
// target of the ultimate - and while the target menu is closed, 1/2/3 open it as the ultimate
// button does, so a player on a keyboard reaches every control.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>
#include <string>

#include "engine/ui/button.h"
#include "engine/world.h"
#include "game/player/runner_ui.h"
#include "render/input_feed.h"

namespace dv::render {
namespace {

struct Hud {
    engine::World world;
    std::map<std::string, int> clicks;
    engine::SceneObject* menu = nullptr;

    Hud() {
        for (auto name : {game::hud::kCommonSkillButton, game::hud::kUltimateButton, game::hud::kDefenceButton})
            button(std::string(name), nullptr);
        menu = &world.createObject("TargetMenu");
        for (int i = 1; i <= 3; ++i) button("TargetButton" + std::to_string(i), menu);
        menu->setActive(false);
        world.tick(0.02);
    }
    void button(const std::string& name, engine::SceneObject* parent) {
        auto& b = world.createObject(name, parent).addComponent<engine::Button>();
        b.onClick.add([this, name] { ++clicks[name]; });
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
    EXPECT_EQ(hud.clicks[std::string(game::hud::kCommonSkillButton)], 1);
    EXPECT_EQ(hud.clicks[std::string(game::hud::kDefenceButton)], 1);

    hud.press(SDLK_2, feed);  // menu closed: opens it through the ultimate button
    EXPECT_EQ(hud.clicks[std::string(game::hud::kUltimateButton)], 1);
    EXPECT_EQ(hud.clicks["TargetButton2"], 0);

    hud.menu->setActive(true);  // what the ultimate button does in the game
    hud.press(SDLK_2, feed);
    EXPECT_EQ(hud.clicks["TargetButton2"], 1);
    EXPECT_EQ(hud.clicks[std::string(game::hud::kUltimateButton)], 1) << "an open menu's key chooses, not toggles";
}

}  // namespace
}  // namespace dv::render
