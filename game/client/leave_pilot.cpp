#include "game/client/leave_pilot.h"

#include <memory>

#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/pilot_input.h"
#include "game/match/network_initiate.h"

namespace dv::game {

namespace {
struct LeavePilot {
    double afterSeconds = 0;
    engine::Ref<NetworkInitiate> race;  // the race being timed, since startedAt
    double startedAt = -1;
    int step = 0;  // buttons pressed so far: the pause menu, leave, the confirmation

    void operator()(engine::World& w) {
        auto* match = NetworkInitiate::Shared(w);                      // gone once the leave is confirmed
        if (!match || !NetworkInitiate::localPlayer(w).get()) return;  // its runner not spawned yet
        if (race.get() != match) {
            race = match;
            startedAt = w.clock().gameTime();
            step = 0;
        }
        if (step == 3 || w.clock().gameTime() < startedAt + afterSeconds) return;
        const char* next[] = {"PauseButton", "LeaveButton", "QuitConfirmButton"};
        if (!pilot::tapIfReachable(w, w.find(next[step]))) return;
        w.log().info("autopilot", "leaving the race: {}", next[step]);
        ++step;
    }
};
}  // namespace

void addLeavePilot(Autopilot& autopilot, const std::string& raceScene, double afterSeconds) {
    auto pilot = std::make_shared<LeavePilot>();
    pilot->afterSeconds = afterSeconds;
    autopilot.addDriver(raceScene, [pilot](engine::World& w) { (*pilot)(w); });
}

}  // namespace dv::game
