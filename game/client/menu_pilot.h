#pragma once
// The autopilot's part in the main menu: when the run asks for a race, it presses play - a tap on
// the play button's rectangle once the menu has faded in - once per visit of the menu. A run
// that stops at the menu (`--until Menu`, or only events up to it) is left standing there.
#include <string>
#include <vector>

namespace dv::game {

class Autopilot;

// Whether a run that stops at any of `untilEvents` wants a race: no events (play on), or one
// that only a race or what follows it can reach.
bool runWantsRace(const std::vector<std::string>& untilEvents);

void addMenuPilot(Autopilot& autopilot);

}  // namespace dv::game
