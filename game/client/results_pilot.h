#pragma once
// The autopilot's part once a race is over for it: on the results screen it closes the level-up
// popup if one shows, watches the podium fill (20 game seconds at most) and presses "Back to
// Menu"; on the disconnect screen it presses its way back to the menu. Once per visit of the race scene. The menu pilot then decides whether to play
// again (--races).
#include <string>

namespace dv::game {

class Autopilot;

void addResultsPilot(Autopilot& autopilot, const std::string& raceScene);

}  // namespace dv::game
