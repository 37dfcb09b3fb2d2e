#include "game/client/results_pilot.h"

#include <memory>

#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/pilot_input.h"

namespace dv::game {

void addResultsPilot(Autopilot& autopilot, const std::string& scene) {
    auto pressed = std::make_shared<bool>(false);
    autopilot.addDriver(scene, [pressed](engine::World& w) {
        if (*pressed || pilot::tapIfReachable(w, w.find("LevelUpCloseButton"))) return;
        if (!pilot::tapIfReachable(w, w.find("MenuButton"))) return;
        w.log().info("autopilot", "pressing the results screen's menu button");
        *pressed = true;
    });
}

}  // namespace dv::game
