#pragma once
// The autopilot's part on the results screen, for a run that goes back to the menu after its
// race (runWantsMenuAfterRace): it closes a level-up pop-up if one covers the screen, then
// presses the results screen's menu button once, as a player would.
#include <string>

namespace dv::game {

class Autopilot;

void addResultsPilot(Autopilot& autopilot, const std::string& scene);

}  // namespace dv::game
