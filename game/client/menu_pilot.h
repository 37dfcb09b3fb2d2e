#pragma once
// The autopilot's part in the main menu: once the menu has faded in it does the run's errands
// (errands.h) in order, then, when the run asks for a race, presses play - a tap on the play
// button's rectangle - once per visit of the menu, as many times as the run wants races. A party
// member that is not the leader never presses play: its search starts with the leader's. A run
// that stops at the menu (`--until Menu`, or only events up to it) is left standing there once
// its errands are done.
#include <string>
#include <vector>

namespace dv::game {

class Autopilot;

// Whether a run that stops at any of `untilEvents` wants a race: no events (play on), or one
// that only a race or what follows it can reach.
bool runWantsRace(const std::vector<std::string>& untilEvents);
// Whether the run goes back to the menu after its race: an event "A>B" with A a race's and B
// the menu's (results>Menu), "party-regathered" or "races-done".
bool runWantsMenuAfterRace(const std::vector<std::string>& untilEvents);

// `errands`: --errand texts, already checked by the options. Announces "errands-done" after the
// last one, or "errand-failed" (and quits) when one fails. With `pressPlay` it presses play on
// `races` visits of the menu and announces "races-done" on the next one.
void addMenuPilot(Autopilot& autopilot, const std::vector<std::string>& errands, bool pressPlay, int races = 1);

}  // namespace dv::game
