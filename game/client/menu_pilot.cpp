/*
 * Presses play in the menu for the autopilot, once per menu visit, when the button can really be
 * tapped. The driver looks again each frame until then. runWantsRace tells the client whether the
 * run needs this at all.
 */
#include "game/client/menu_pilot.h"

#include <algorithm>
#include <memory>
#include <string_view>

#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/pilot_input.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/scenes/scenes.h"

namespace dv::game {

namespace {
// Events a run meets on its way to the menu (or instead of it); "EVENT+S" counts as EVENT.
bool beforeTheRace(std::string_view event) {
    // "Menu+2" is compared as "Menu".
    event = event.substr(0, event.find('+'));
    constexpr std::string_view kEarly[] = {kOpeningScene, kLoadingScene, kMenuScene, kTutorialScene,
                                           "nickname-panel"};
    return std::find(std::begin(kEarly), std::end(kEarly), event) != std::end(kEarly);
}

struct MenuPilot {
    // Compared with the current MainSceneUI, so a later visit with a new one gets its own press.
    engine::Ref<MainSceneUI> pressedIn;  // the menu visit whose play was pressed

    void operator()(engine::World& w) {
        auto* menu = w.findComponent<MainSceneUI>();
        auto* ui = MainMenuUIContainer::Shared(w);
        if (!menu || !ui || pressedIn.get() == menu || menu->isStartedLooking) return;
        auto* cover = ui->fadeObj.get();
        auto* play = w.find("PlayButton");
        // Returning before pressedIn is set means the next frame tries again.
        if ((cover && cover->alpha() > 0) || !play || !pilot::reachable(w, *play)) return;
        w.log().info("autopilot", "pressing play in the menu");
        pilot::tap(w, *play);
        pressedIn = menu;
    }
};
}  // namespace

// One event outside the early list is enough: "Menu,race-start" wants the race, "Menu,Tutorial"
// does not.
bool runWantsRace(const std::vector<std::string>& untilEvents) {
    return untilEvents.empty() || std::any_of(untilEvents.begin(), untilEvents.end(),
                                              [](const auto& e) { return !beforeTheRace(e); });
}

void addMenuPilot(Autopilot& autopilot) {
    // Copies of the driver share this one MenuPilot, and with it the memory of the press.
    auto pilot = std::make_shared<MenuPilot>();
    autopilot.addDriver(kMenuScene, [pilot](engine::World& w) { (*pilot)(w); });
}

}  // namespace dv::game
