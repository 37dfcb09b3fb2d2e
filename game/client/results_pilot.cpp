/*
 * Takes the player from a finished or broken-off race back to the menu, doing at most one thing
 * per frame. A level-up popup is closed first, then a disconnect button is pressed if it can be,
 * and otherwise the menu button is pressed once the podium is full or the wait has run out.
 */
#include "game/client/results_pilot.h"

#include <memory>

#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/pilot_input.h"
#include "game/interface/end_manager.h"

namespace dv::game {

namespace {
// A player watches the podium fill before going back, for a while at most.
constexpr double kWatchPodiumSeconds = 20.0;

struct ResultsPilot {
    engine::Ref<EndManager> leftFrom;  // the race scene whose way back was pressed
    engine::Ref<EndManager> watching;  // the results screen being watched, since watchedFrom
    double watchedFrom = 0;

    void operator()(engine::World& w) {
        auto* end = EndManager::Shared(w);
        // Remembering which EndManager was left stops repeated presses while the scene is still
        // up; another race brings a different one and the pilot acts again.
        if (!end || leftFrom.get() == end) return;
        if (pilot::tapIfReachable(w, w.find("LevelUpCloseButton"))) {
            w.log().info("autopilot", "closing the level-up popup");
            return;
        }
        if (pilot::tapIfReachable(w, w.find("DisconnectReturnButton"))) {
            w.log().info("autopilot", "pressing DisconnectReturnButton to go back to the menu");
            leftFrom = end;
            return;
        }
        auto* menu = w.find("MenuButton");
        if (!menu || !menu->activeInHierarchy() || !pilot::reachable(w, *menu)) return;
        // The wait begins when the menu button first becomes reachable: from game time 100, the
        // press comes when every place is filled, or at 120.
        if (watching.get() != end) {
            watching = end;
            watchedFrom = w.clock().gameTime();
        }
        if (end->placedCount() < EndManager::kPlaces &&
            w.clock().gameTime() < watchedFrom + kWatchPodiumSeconds)
            return;
        w.log().info("autopilot", "pressing MenuButton to go back to the menu");
        pilot::tap(w, *menu);
        leftFrom = end;
    }
};
}  // namespace

void addResultsPilot(Autopilot& autopilot, const std::string& raceScene) {
    auto pilot = std::make_shared<ResultsPilot>();
    autopilot.addDriver(raceScene, [pilot](engine::World& w) { (*pilot)(w); });
}

}  // namespace dv::game
