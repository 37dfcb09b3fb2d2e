// The tap recogniser, and that one touch never makes both a tap and a swipe.
#include <gtest/gtest.h>

#include "gesture_fixture.h"

using namespace dv::engine;
using dv::engine::test::GestureFixture;

// The position is that of the touch-down, (300, 300), even though the finger lifts at (302, 301).
// The states are kept as integers: 8 is Ended, 1 the return to Possible.
TEST(Tap, AQuickStillTouchEnds) {
    GestureFixture f;
    f.input.pointerDown(1, {300, 300});
    f.world.tick(0.1);
    f.input.pointerUp(1, {302, 301});
    f.world.tick(0.02);
    EXPECT_EQ(f.tapStates, (std::vector<int>{8, 1}));
    EXPECT_EQ(f.tap->position(), (Vec2{300, 300}));
}

TEST(Tap, StrayingHoldingOrASecondFingerFails) {
    struct Case {
        const char* name;
        std::function<void(GestureFixture&)> act;
    };
    const Case cases[] = {
        {"moved 30 px",
         [](GestureFixture& f) {
             // Down, move and lift all arrive before a single tick, so the recogniser has to judge
             // the whole path and not just where things stand when the tick runs.
             f.input.pointerDown(1, {300, 300});
             f.input.pointerMove(1, {330, 300});
             f.input.pointerUp(1, {330, 300});
             f.world.tick(0.02);
         }},
        {"held 0.8 s",
         [](GestureFixture& f) {
             f.input.pointerDown(1, {300, 300});
             for (int i = 0; i < 40; ++i) f.world.tick(0.02);
             f.input.pointerUp(1, {300, 300});
             f.world.tick(0.02);
         }},
        {"second finger",
         [](GestureFixture& f) {
             f.input.pointerDown(1, {300, 300});
             f.input.pointerDown(2, {600, 300});
             f.input.pointerUp(1, {300, 300});
             f.input.pointerUp(2, {600, 300});
             f.world.tick(0.02);
         }},
    };
    for (const auto& c : cases) {
        GestureFixture f;
        c.act(f);
        // 32 is Failed, and the 1 after it shows that the recogniser is ready again once the
        // touches are gone.
        EXPECT_EQ(f.tapStates, (std::vector<int>{32, 1})) << c.name;
    }
}

TEST(Tap, OneTouchIsATapOrASwipeNeverBoth) {
    // At 160 dpi a swipe needs 16 px, so the distances lie on both sides of that limit. Only a
    // double report is an error; a touch may end as neither.
    for (float dx : {0.0f, 5.0f, 12.0f, 14.0f, 16.0f, 20.0f, 60.0f}) {
        GestureFixture f;
        f.drag({500, 500}, {500 + dx, 500}, 2);
        bool tapped = std::count(f.tapStates.begin(), f.tapStates.end(), 8) > 0;
        bool swiped = !f.ended.empty();
        EXPECT_FALSE(tapped && swiped) << dx;
    }
}
