#include "game/client/results_pilot.h"

#include <memory>

#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/pilot_input.h"
#include "game/interface/end_manager.h"

namespace dv::game {

namespace {
struct ResultsPilot {
    engine::Ref<EndManager> leftFrom;  // the race scene whose way back was pressed

    void operator()(engine::World& w) {
        auto* end = EndManager::Shared(w);
        if (!end || leftFrom.get() == end) return;
        if (pilot::tapIfReachable(w, w.find("LevelUpCloseButton"))) {
            w.log().info("autopilot", "closing the level-up popup");
            return;
        }
        for (const char* way : {"MenuButton", "DisconnectReturnButton"}) {
            if (!pilot::tapIfReachable(w, w.find(way))) continue;
            w.log().info("autopilot", "pressing {} to go back to the menu", way);
            leftFrom = end;
            return;
        }
    }
};
}  // namespace

void addResultsPilot(Autopilot& autopilot, const std::string& raceScene) {
    auto pilot = std::make_shared<ResultsPilot>();
    autopilot.addDriver(raceScene, [pilot](engine::World& w) { (*pilot)(w); });
}

}  // namespace dv::game
