#pragma once
// Tap: one touch that goes down and lifts within `maximumDuration` seconds without straying more
// than `tolerance` inches from where it went down. possible -> ended (8) at the lift; a touch
// that strays, stays too long or is joined by a second touch fails. The defaults keep taps and
// swipes apart: a tap may wander 0.08 in, less than a swipe has to travel.
#include "engine/input/gesture.h"

namespace dv::engine {

class TapRecognizer : public GestureRecognizer {
  public:
    float tolerance = 0.08f;       // inches
    float maximumDuration = 0.5f;  // seconds

    Vec2 position() const { return position_; }  // where the last tap went down, pixels

    void update(double time) override;

  protected:
    void onDown(const GestureTouch& touch, double time) override;
    void onMove(const GestureTouch& touch, double time) override;
    void onUp(const GestureTouch& touch, double time) override;

  private:
    void fail();
    bool tracking_ = false;
    double startTime_ = 0;
    Vec2 position_{};
};

}  // namespace dv::engine
