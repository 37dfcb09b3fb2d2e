// The autopilot presses play in the menu only for a run that asks for more than the menu, and
// leaves the results for the menu only for a run that goes on there.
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
        {{"party-regathered"}, true},
        {{"results>Menu"}, true},
        {{"races-done"}, true},  // --races N: N plays, back in the menu after the last
    };
    for (const auto& k : cases) {
        std::string events;
        for (const auto& e : k.until) events += e + ",";
        EXPECT_EQ(game::runWantsRace(k.until), k.race) << events;
    }
}

// Only a run whose end lies in the menu after its race leaves the results screen for the menu;
// any other stays there, where its --until (results, podium-full, level-up-closed) is met.
TEST(MenuPilot, OnlyARunThatGoesOnInTheMenuAfterItsRaceLeavesTheResults) {
    struct Case {
        std::vector<std::string> until;
        bool menuAfter;
    };
    const Case cases[] = {
        {{}, false},
        {{"results"}, false},
        {{"podium-full"}, false},
        {{"Menu"}, false},
        {{"Menu>errands-done"}, false},  // both before the race
        {{"results>Menu"}, true},
        {{"finish>Menu+2"}, true},
        {{"race-start", "party-regathered"}, true},
        {{"races-done"}, true},
    };
    for (const auto& k : cases) {
        std::string events;
        for (const auto& e : k.until) events += e + ",";
        EXPECT_EQ(game::runWantsMenuAfterRace(k.until), k.menuAfter) << events;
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
        {{"--autopilot", "--errand", "add-friend:Bobby1", "--errand", "accept-invite"}, ""},
        {{"--autopilot", "--errand", "invite"}, "--errand invite: invite needs a nickname"},
        {{"--autopilot", "--errand", "wait-party:4"},
         "--errand wait-party:4: wait-party needs a number of players from 1 to 3"},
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

// Settings that cannot work together stop the run when it is read, not minutes into it.
TEST(MenuPilot, SpeedAndRaceSettingsThatCannotWorkAreRefused) {
    struct Case {
        std::vector<std::string> args;
        std::string error;  // empty: accepted
    };
    const Case cases[] = {
        {{"--headless", "--uncapped", "--races", "20"}, ""},
        {{"--headless", "--uncapped", "--realtime"}, "--realtime and --uncapped exclude each other"},
        {{"--uncapped"}, "--uncapped needs --headless"},  // the window keeps real time
        {{"--races", "0"}, "--races needs a number of races from 1 to 10000"},
        {{"--leave-race-at", "-1"}, "--leave-race-at needs a number of seconds"},
    };
    for (const auto& k : cases) {
        std::string error;
        auto options = game::parseClientOptions(k.args, error);
        EXPECT_EQ(error, k.error) << k.args.back();
        EXPECT_EQ(options.has_value(), k.error.empty()) << k.args.back();
    }
}

}  // namespace
}  // namespace dv::testing
