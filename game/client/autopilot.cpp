/*
 * Once enabled, runs the active scene's drivers before each frame, in the order added.
 */
#include "game/client/autopilot.h"

#include "engine/world.h"

namespace dv::game {

void Autopilot::beforeFrame() {
    if (!enabled_) return;
    const std::string& active = world().scenes().activeScene();
    for (auto& d : drivers_)
        if (d.scene == active) d.driver(world());
}

}  // namespace dv::game
