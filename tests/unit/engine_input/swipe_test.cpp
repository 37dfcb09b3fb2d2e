// The swipe recogniser: distance, speed, direction, touch counts, end modes, synthetic swipes.
#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "gesture_fixture.h"

using namespace dv::engine;
using dv::engine::test::GestureFixture;

TEST(Swipe, TheLargerAxisDecidesTheDirectionAndUpIsTowardTheTopOfTheScreen) {
    struct Case {
        Vec2 move;
        SwipeDirection expect;
    };
    const Case cases[] = {
        {{100, -60}, SwipeDirection::Right}, {{-100, 20}, SwipeDirection::Left},
        {{-30, -90}, SwipeDirection::Up},    {{60, 80}, SwipeDirection::Down},
        {{50, 50}, SwipeDirection::Right},  // a tie goes to the horizontal axis
        {{0, -40}, SwipeDirection::Up},
    };
    for (const auto& c : cases) {
        GestureFixture f;
        f.drag({500, 500}, Vec2{500, 500} + c.move);
        ASSERT_EQ(f.ended.size(), 1u) << c.move.x << "," << c.move.y;
        EXPECT_EQ(f.ended[0], c.expect) << c.move.x << "," << c.move.y;
        EXPECT_EQ(f.swipe->state(), GestureState::Possible);  // ready for the next one
    }
}

TEST(Swipe, TooShortOrTooSlowFails) {
    struct Case {
        const char* name;
        Vec2 move;
        int steps;
        bool ends;
    };
    // At 160 dpi the race settings are 16 px and 160 px/s.
    const Case cases[] = {
        {"12 px quickly", {12, 0}, 2, false},
        {"20 px quickly", {20, 0}, 2, true},
        {"40 px over 2 s", {40, 0}, 100, false},
        {"40 px over 0.1 s", {40, 0}, 5, true},
    };
    for (const auto& c : cases) {
        GestureFixture f;
        f.drag({500, 500}, Vec2{500, 500} + c.move, c.steps);
        EXPECT_EQ(f.ended.size(), c.ends ? 1u : 0u) << c.name;
        EXPECT_EQ(f.swipeReported(GestureState::Failed), !c.ends) << c.name;
        EXPECT_EQ(f.swipeStates.back(), static_cast<int>(GestureState::Possible)) << c.name;
    }
}

TEST(Swipe, DensityChangesTheLengthUnit) {
    GestureFixture f;
    f.input.gestures().dpi = 480;  // 20 px is 0.04 in here
    f.drag({500, 500}, {520, 500}, 2);
    EXPECT_TRUE(f.ended.empty());
    EXPECT_TRUE(f.swipeReported(GestureState::Failed));
}

TEST(Swipe, ADirectionThresholdRejectsDiagonalsAndAFilterRejectsOtherDirections) {
    {
        GestureFixture f;
        f.swipe->directionThreshold = 2;
        f.drag({500, 500}, {600, 560});  // 100 against 60: not twice as long
        EXPECT_TRUE(f.ended.empty());
        f.drag({500, 500}, {600, 540});
        EXPECT_EQ(f.ended, std::vector<SwipeDirection>{SwipeDirection::Right});
    }
    {
        GestureFixture f;
        f.swipe->direction = SwipeDirection::Up;
        f.drag({500, 500}, {500, 600});
        EXPECT_TRUE(f.ended.empty());
        f.drag({500, 500}, {500, 400});
        EXPECT_EQ(f.ended, std::vector<SwipeDirection>{SwipeDirection::Up});
    }
}

TEST(Swipe, EndModes) {
    const int P = 1, B = 2, E = 4, End = 8;
    {
        GestureFixture f;  // immediately: one swipe per touch, however far it goes on
        f.drag({100, 500}, {700, 500}, 6);
        EXPECT_EQ(f.swipeStates, (std::vector<int>{End, P}));
    }
    {
        GestureFixture f;  // continuously: a long drag makes a swipe per stretch
        f.swipe->endMode = SwipeEndMode::EndContinuously;
        f.drag({100, 500}, {700, 500}, 6);
        EXPECT_EQ(f.ended.size(), 6u);
        EXPECT_FALSE(f.swipeReported(GestureState::Failed));  // the end of the drag is no failure
    }
    {
        GestureFixture f;  // when the touch ends: began, executing while it moves, ended at the lift
        f.swipe->endMode = SwipeEndMode::EndWhenTouchEnds;
        f.input.pointerDown(1, {500, 500});
        f.world.tick(0.02);
        f.input.pointerMove(1, {560, 500});
        f.world.tick(0.02);
        f.input.pointerMove(1, {560, 300});  // turned upward: the whole movement now points up
        f.world.tick(0.02);
        EXPECT_TRUE(f.ended.empty());
        f.input.pointerUp(1, {560, 300});
        f.world.tick(0.02);
        EXPECT_EQ(f.swipeStates, (std::vector<int>{B, E, End, P}));
        EXPECT_EQ(f.ended, std::vector<SwipeDirection>{SwipeDirection::Up});
    }
}

TEST(Swipe, TouchCountsBoundTheSwipe) {
    {
        GestureFixture f;
        f.swipe->minimumTouches = f.swipe->maximumTouches = 2;
        f.drag({500, 500}, {700, 500});  // one finger
        EXPECT_TRUE(f.ended.empty());
        EXPECT_TRUE(f.swipeReported(GestureState::Failed));
    }
    {
        GestureFixture f;
        f.swipe->minimumTouches = f.swipe->maximumTouches = 2;
        f.input.pointerDown(1, {500, 500});
        f.input.pointerDown(2, {500, 600});
        f.world.tick(0.02);
        f.input.pointerMove(1, {500, 400});
        f.input.pointerMove(2, {500, 500});
        f.world.tick(0.02);
        EXPECT_EQ(f.ended, std::vector<SwipeDirection>{SwipeDirection::Up});
    }
    {
        GestureFixture f;  // a third finger on a two-finger swipe
        f.swipe->minimumTouches = 1;
        f.swipe->maximumTouches = 2;
        for (int id = 1; id <= 3; ++id) f.input.pointerDown(id, {500.0f, 400.0f + 50 * id});
        f.world.tick(0.02);
        EXPECT_EQ(f.swipe->state(), GestureState::Failed);
    }
}

TEST(Swipe, TimeThresholdFailsASwipeThatTakesTooLongToGetGoing) {
    GestureFixture f;
    f.swipe->timeThreshold = 0.1f;
    f.swipe->minimumSpeed = 0;  // only the time limit is under test
    f.input.pointerDown(1, {500, 500});
    for (int i = 0; i < 10; ++i) f.world.tick(0.02);  // held still for 0.2 s
    EXPECT_EQ(f.swipe->state(), GestureState::Failed);
    f.input.pointerMove(1, {700, 500});
    f.world.tick(0.02);
    EXPECT_TRUE(f.ended.empty());
}

TEST(Swipe, ArrowKeysMakeTheSameSwipeAsAFinger) {
    GestureFixture f;
    f.input.keyDown(Key::Left);
    f.input.keyUp(Key::Left);
    f.world.tick(0.02);
    EXPECT_EQ(f.ended, std::vector<SwipeDirection>{SwipeDirection::Left});
    EXPECT_EQ(f.swipeStates, (std::vector<int>{8, 1}));
    EXPECT_TRUE(f.tapStates.empty());

    f.swipe->direction = SwipeDirection::Up;  // a filtered direction is refused
    EXPECT_EQ(f.input.gestures().syntheticSwipe(SwipeDirection::Down), 0);
    EXPECT_EQ(f.input.gestures().syntheticSwipe(SwipeDirection::Up), 1);
    EXPECT_EQ(f.ended.back(), SwipeDirection::Up);
}

TEST(Swipe, ViewBindingAndRegistrationLifetime) {
    GestureFixture f;
    auto& view = createUiObject(f.world, "Image", nullptr, {0, 540, 1920, 540});  // lower half
    f.swipe->setView(view.getComponent<UiRect>());
    f.drag({500, 200}, {700, 200});
    EXPECT_TRUE(f.ended.empty());
    EXPECT_FALSE(f.swipeReported(GestureState::Failed));  // never took the touch
    f.drag({500, 800}, {700, 800});
    EXPECT_EQ(f.ended.size(), 1u);
    view.setActive(false);  // a hidden view takes no touches
    f.drag({500, 800}, {700, 800});
    EXPECT_EQ(f.ended.size(), 1u);

    f.swipe.reset();  // the owner let go: the gesture system drops it
    EXPECT_EQ(f.input.gestures().count(), 1u);
}
