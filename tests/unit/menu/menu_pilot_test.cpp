// The autopilot presses play in the menu only for a run that asks for more than the menu.
#include "game/client/menu_pilot.h"

#include "game/client/client_options.h"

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

// Errands (and how ads end) are checked when the command line is read, so a mistyped one stops
// the run at once.
TEST(MenuPilot, ErrandsOnTheCommandLineAreCheckedAsTheyAreRead) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--autopilot", "--errand", "wait:2", "--errand", "wait:0.5"}, ""},
        {{"--autopilot", "--errand", "wait"}, "--errand wait: wait needs a number of seconds"},
        {{"--autopilot", "--errand", "wait:-1"}, "--errand wait:-1: wait needs a number of seconds"},
        {{"--autopilot", "--errand", "fly:away"}, "--errand fly:away: no errand named fly"},
        {{"--errand", "wait:1"}, "--errand needs --autopilot"},
        {{"--autopilot", "--errand"}, "--errand needs a value"},
        {{"--autopilot", "--errand", "collect-task", "--errand", "watch-ad:3"}, ""},
        {{"--autopilot", "--errand", "collect-calendar", "--errand", "collect-task:2", "--ads", "skip"}, ""},
        {{"--autopilot", "--errand", "watch-ad:4"}, "--errand watch-ad:4: watch-ad needs a reward number from 0 to 3"},
        {{"--autopilot", "--errand", "watch-ad"}, "--errand watch-ad: watch-ad needs a reward number from 0 to 3"},
        {{"--autopilot", "--errand", "collect-task:one"},
         "--errand collect-task:one: collect-task takes a slot number (or nothing: the first ready task)"},
        {{"--autopilot", "--errand", "collect-calendar:1"},
         "--errand collect-calendar:1: collect-calendar takes no argument"},
        {{"--autopilot", "--ads", "sometimes"}, "--ads needs player, complete or skip"},
    };
    for (const auto& k : cases) {
        std::string error;
        auto options = game::parseClientOptions(k.args, error);
        EXPECT_EQ(error, k.error) << k.args.back();
        if (k.error.empty()) {
            ASSERT_TRUE(options);
            EXPECT_EQ(options->errands.size(), 2u);
        }
    }
}

}  // namespace
}  // namespace dv::testing
