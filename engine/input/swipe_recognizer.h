#pragma once
// Swipe: the touches travel at least `minimumDistance` inches, at an average speed of at least
// `minimumSpeed` inches per second measured from the moment the required touches were down, in
// a direction the recogniser accepts. The direction is the dominant axis of the movement (ties go
// to the horizontal axis); with a `directionThreshold` above 1 the dominant axis must be that
// many times longer than the other, or the swipe fails. Screen y grows downward, so a drag up the
// screen is Up.
//
// End modes:
//   EndImmediately (0)    possible -> ended on recognition; the touches then make no more swipes.
//   EndContinuously (1)   possible -> ended on recognition, then possible again measured from
//                         where the touches are, so one drag can make several swipes.
//   EndWhenTouchEnds (2)  possible -> began on recognition -> executing on each later move (the
//                         direction follows the whole movement) -> ended when the touches lift.
// A swipe that falls short of the distance when the touches lift, is too slow, goes the wrong
// way, uses a touch count outside minimumTouches..maximumTouches, or (with a timeThreshold
// above 0) has not covered the distance within timeThreshold seconds, fails. After an end or a
// failure the recogniser returns to possible once every touch has lifted.
#include "engine/input/gesture.h"

namespace dv::engine {

enum class SwipeDirection : int { Left = 0, Right = 1, Down = 2, Up = 3, Any = 4 };
enum class SwipeEndMode : int { EndImmediately = 0, EndContinuously = 1, EndWhenTouchEnds = 2 };

class SwipeRecognizer : public GestureRecognizer {
  public:
    SwipeDirection direction = SwipeDirection::Any;  // the directions accepted
    float minimumDistance = 0.25f;                   // inches
    float minimumSpeed = 2.0f;                       // inches per second
    float directionThreshold = 0;
    int minimumTouches = 1;
    int maximumTouches = 1;
    SwipeEndMode endMode = SwipeEndMode::EndImmediately;
    float timeThreshold = 0;  // seconds; 0: no limit

    SwipeDirection endDirection() const { return endDirection_; }
    Vec2 delta() const { return delta_; }         // pixels, of the swipe last measured
    float distance() const { return distance_; }  // inches
    float speed() const { return speed_; }        // inches per second

    // A swipe in `dir` without touches (arrow keys, scripted input): the same states and
    // callbacks as a real one in the current end mode. Refused (false) while touches are down,
    // when disabled, or for a direction the recogniser does not accept.
    bool synthesize(SwipeDirection dir);

    void update(double time) override;

  protected:
    void onDown(const GestureTouch& touch, double time) override;
    void onMove(const GestureTouch& touch, double time) override;
    void onUp(const GestureTouch& touch, double time) override;

  private:
    void restart(double time);
    // The direction of `d`, or Any when the threshold leaves it unclear.
    SwipeDirection classify(Vec2 d) const;
    bool allowed(SwipeDirection d) const { return direction == SwipeDirection::Any || d == direction; }
    void measure(double time);
    void tryRecognise(double time);
    void fail();

    bool tracking_ = false;
    Vec2 startFocus_{};
    double startTime_ = 0;
    int swipesThisTouch_ = 0;
    SwipeDirection endDirection_ = SwipeDirection::Any;
    Vec2 delta_{};
    float distance_ = 0;
    float speed_ = 0;
};

}  // namespace dv::engine
