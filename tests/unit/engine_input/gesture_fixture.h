#pragma once
// A world with an input system, a swipe recogniser set up the way the race screen sets it up
// (0.1 in, 1 in/s, dominant axis) and a tap recogniser with the library's defaults, both
// recording every state they report.
#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include "engine/input/input_system.h"
#include "engine/input/tap_recognizer.h"
#include "engine/world.h"

namespace dv::engine::test {

struct GestureFixture {
    static constexpr double kFrame = 0.02;

    World world;
    InputSystem& input = world.system<InputSystem>();
    std::shared_ptr<SwipeRecognizer> swipe = std::make_shared<SwipeRecognizer>();
    std::shared_ptr<TapRecognizer> tap = std::make_shared<TapRecognizer>();
    std::vector<int> swipeStates, tapStates;
    std::vector<SwipeDirection> ended;  // end direction of every ended swipe

    GestureFixture() {
        swipe->minimumDistance = 0.1f;
        swipe->minimumSpeed = 1.0f;
        swipe->directionThreshold = 0;
        swipe->stateUpdated = [this](GestureRecognizer& g) {
            swipeStates.push_back(static_cast<int>(g.state()));
            if (g.state() == GestureState::Ended) ended.push_back(swipe->endDirection());
        };
        tap->stateUpdated = [this](GestureRecognizer& g) {
            tapStates.push_back(static_cast<int>(g.state()));
        };
        input.gestures().add(swipe);
        input.gestures().add(tap);
    }

    // Pointer `id` goes down at `from`, moves to `to` in `steps` equal moves one frame apart, lifts.
    void drag(Vec2 from, Vec2 to, int steps = 5, double frame = kFrame, int id = 1) {
        input.pointerDown(id, from);
        world.tick(frame);
        for (int i = 1; i <= steps; ++i) {
            input.pointerMove(id, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
            world.tick(frame);
        }
        input.pointerUp(id, to);
        world.tick(frame);
    }

    bool swipeReported(GestureState s) const {
        for (int v : swipeStates)
            if (v == static_cast<int>(s)) return true;
        return false;
    }
};

}  // namespace dv::engine::test
