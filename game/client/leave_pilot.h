#pragma once
// The autopilot leaving a race early (--leave-race-at S): S game seconds after the race starts
// it opens the pause menu, presses leave and confirms, as a player who gives up would.
#include <string>

namespace dv::game {

class Autopilot;

void addLeavePilot(Autopilot& autopilot, const std::string& raceScene, double afterSeconds);

}  // namespace dv::game
