/*
 * Judges a single touch as a tap: onDown records where and when it starts, onMove and update can
 * fail it early, and onUp gives the verdict.
 */
#include "engine/input/tap_recognizer.h"

namespace dv::engine {

void TapRecognizer::fail() {
    tracking_ = false;
    setState(GestureState::Failed);
}

void TapRecognizer::onDown(const GestureTouch& touch, double time) {
    if (finished()) return;
    if (touchCount() > 1) return fail();
    tracking_ = true;
    startTime_ = time;
    position_ = touch.start;
}

void TapRecognizer::onMove(const GestureTouch& touch, double time) {
    if (!tracking_) return;
    if (inches((touch.position - touch.start).length()) > tolerance) return fail();
    update(time);
}

void TapRecognizer::onUp(const GestureTouch& touch, double time) {
    if (tracking_) {
        tracking_ = false;
        bool still = inches((touch.position - touch.start).length()) <= tolerance;
        // The small margin keeps rounding from failing a lift at exactly the limit; update() uses
        // the same one.
        bool quick = time - startTime_ <= maximumDuration + 1e-6;
        setState(still && quick ? GestureState::Ended : GestureState::Failed);
    }
    // Also runs after a failure, when tracking_ is already false.
    resetWhenLifted();
}

void TapRecognizer::update(double time) {
    if (tracking_ && time - startTime_ > maximumDuration + 1e-6) fail();
}

}  // namespace dv::engine
