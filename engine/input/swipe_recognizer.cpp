/*
 * Recognises swipes by comparing the mean touch position with where it was when tracking began.
 * onDown sets that start, onMove measures against it and moves the state on, and onUp ends or
 * fails what is left. update covers fingers that rest without sending moves, and synthesize goes
 * through the states with no touches at all.
 */
#include "engine/input/swipe_recognizer.h"

#include <cmath>
#include <limits>

namespace dv::engine {

void SwipeRecognizer::restart(double time) {
    tracking_ = true;
    startFocus_ = focus();
    startTime_ = time;
}

void SwipeRecognizer::fail() {
    tracking_ = false;
    setState(GestureState::Failed);
}

SwipeDirection SwipeRecognizer::classify(Vec2 d) const {
    float ax = std::fabs(d.x), ay = std::fabs(d.y);
    if (ax == 0 && ay == 0) return SwipeDirection::Any;
    bool horizontal = ax >= ay;
    float major = horizontal ? ax : ay, minor = horizontal ? ay : ax;
    // With a threshold of 2, a movement of (30, 20) is unclear because 30 < 40, while (60, 20) is
    // Right.
    if (directionThreshold > 1 && minor > 0 && major < minor * directionThreshold) return SwipeDirection::Any;
    if (horizontal) return d.x < 0 ? SwipeDirection::Left : SwipeDirection::Right;
    return d.y > 0 ? SwipeDirection::Down : SwipeDirection::Up;
}

void SwipeRecognizer::measure(double time) {
    delta_ = focus() - startFocus_;
    // At 160 dots per inch, 40 pixels are 0.25 inches; covered in 0.1 s, that is 2.5 inches per
    // second.
    distance_ = inches(delta_.length());
    double elapsed = time - startTime_;
    // Touches that went down and moved within one frame carry the same time: as fast as can be.
    speed_ = elapsed > 0 ? static_cast<float>(distance_ / elapsed) : std::numeric_limits<float>::infinity();
}

void SwipeRecognizer::onDown(const GestureTouch&, double time) {
    if (finished()) return;
    int n = touchCount();
    // Tested before the state, so one touch too many fails even a swipe that has begun.
    if (n > maximumTouches) {
        fail();
        return;
    }
    if (state() != GestureState::Possible) return;  // a recognised swipe keeps its start
    // Touches still arriving: measure from the moment enough of them are down.
    if (n >= minimumTouches) restart(time);
}

void SwipeRecognizer::tryRecognise(double time) {
    measure(time);
    if (distance_ < minimumDistance) {
        if (timeThreshold > 0 && time - startTime_ > timeThreshold) fail();
        return;
    }
    // The average includes any rest before the movement: with the defaults, 0.25 inches reached
    // after 0.2 s is 1.25 inches per second and fails.
    if (speed_ < minimumSpeed) return fail();
    SwipeDirection d = classify(delta_);
    if (d == SwipeDirection::Any || !allowed(d)) return fail();
    // Set before the state changes, so listeners can read the direction.
    endDirection_ = d;
    ++swipesThisTouch_;
    switch (endMode) {
        case SwipeEndMode::EndImmediately:
            tracking_ = false;
            setState(GestureState::Ended);
            break;
        case SwipeEndMode::EndContinuously:
            setState(GestureState::Ended);
            // The listener has just run and may have cancelled the touches; only with some still
            // down does a new swipe start from here.
            if (state() == GestureState::Ended && touchCount() > 0) {
                restart(time);
                setState(GestureState::Possible);
            }
            break;
        case SwipeEndMode::EndWhenTouchEnds:
            setState(GestureState::Began);
            break;
    }
}

void SwipeRecognizer::onMove(const GestureTouch&, double time) {
    if (!tracking_) return;
    if (state() == GestureState::Possible) {
        tryRecognise(time);
    } else if (state() == GestureState::Began || state() == GestureState::Executing) {
        measure(time);
        SwipeDirection d = classify(delta_);
        // An unclear or refused direction keeps the last good one.
        if (d != SwipeDirection::Any && allowed(d)) endDirection_ = d;
        // Forced, because from the second move on the state is already Executing and would not be
        // reported.
        setState(GestureState::Executing, true);
    }
}

void SwipeRecognizer::onUp(const GestureTouch&, double) {
    int n = touchCount();
    if (state() == GestureState::Began || state() == GestureState::Executing) {
        // The lifted touch is no longer counted: with a minimum of two, lifting one of two fingers
        // ends the swipe.
        if (n < minimumTouches) {
            tracking_ = false;
            setState(GestureState::Ended);
        }
    } else if (state() == GestureState::Possible && n < minimumTouches) {
        // Lifted before the swipe was recognised. A continuous drag that already made swipes
        // just stops; anything else was not a swipe.
        if (swipesThisTouch_ > 0 && endMode == SwipeEndMode::EndContinuously) {
            tracking_ = false;
        } else {
            fail();
        }
    }
    if (n == 0) {
        swipesThisTouch_ = 0;
        tracking_ = false;
        resetWhenLifted();
    }
}

void SwipeRecognizer::update(double time) {
    // A resting finger sends no moves, so the time limit has to be checked here as well.
    if (tracking_ && state() == GestureState::Possible && timeThreshold > 0 &&
        time - startTime_ > timeThreshold) {
        measure(time);
        if (distance_ < minimumDistance) fail();
    }
}

bool SwipeRecognizer::synthesize(SwipeDirection dir) {
    if (!enabled || touchCount() > 0 || state() != GestureState::Possible) return false;
    if (dir == SwipeDirection::Any || !allowed(dir)) return false;
    endDirection_ = dir;
    // No movement lies behind this swipe, so listeners get a zero delta, the minimum distance and
    // infinite speed; the direction is in endDirection().
    delta_ = {};
    distance_ = minimumDistance;
    speed_ = std::numeric_limits<float>::infinity();
    if (endMode == SwipeEndMode::EndWhenTouchEnds) setState(GestureState::Began);
    setState(GestureState::Ended);
    setState(GestureState::Possible);
    return true;
}

}  // namespace dv::engine
