#pragma once
// The gesture system of a world: the registered recognisers, fed with every pointer event by the
// input system (touches over buttons included), and the settings they share. Registration holds
// the recogniser weakly: the component that made it keeps the shared_ptr, and a recogniser whose
// owner is gone drops out by itself.
#include <memory>
#include <vector>

#include "engine/input/swipe_recognizer.h"
#include "engine/math.h"

namespace dv::engine {

class Gestures {
  public:
    float dpi = 160.0f;            // screen dots per inch: the length unit of every recogniser
    bool showTouchMarkers = true;  // the front end draws a marker under each touch while on
    Vec2 screenSize{1920, 1080};

    void add(const std::shared_ptr<GestureRecognizer>& recognizer);
    void remove(const GestureRecognizer& recognizer);
    size_t count() const;

    void pointerDown(int id, Vec2 position, double time);
    void pointerMove(int id, Vec2 position, double time);
    void pointerUp(int id, Vec2 position, double time);
    void pointerCancel(int id, double time);
    void update(double time);
    // A swipe in `dir` for every swipe recogniser that takes it; returns how many did.
    int syntheticSwipe(SwipeDirection dir);

  private:
    // Live recognisers, held for the length of one dispatch (a callback may drop the owner).
    std::vector<std::shared_ptr<GestureRecognizer>> live();
    std::vector<std::weak_ptr<GestureRecognizer>> recognizers_;
};

}  // namespace dv::engine
