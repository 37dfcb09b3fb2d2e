// The autopilot presses play in the menu only for a run that asks for more than the menu.
#include "game/client/menu_pilot.h"

#include <gtest/gtest.h>

namespace dv::testing {
namespace {

TEST(MenuPilot, OnlyARunThatWantsARacePressesPlay) {
    struct Case {
        std::vector<std::string> until;
        bool race;
    };
    const Case cases[] = {
        {{}, true},                     // no end: play on
        {{"Menu"}, false},              // stops at the menu, as it always did
        {{"Tutorial", "Menu"}, false},  // scripts/play's first run
        {{"nickname-panel"}, false},
        {{"results"}, true},
        {{"Menu", "race-start"}, true},
        {{"SampleScene1"}, true},
    };
    for (const auto& k : cases) {
        std::string events;
        for (const auto& e : k.until) events += e + ",";
        EXPECT_EQ(game::runWantsRace(k.until), k.race) << events;
    }
}

}  // namespace
}  // namespace dv::testing
