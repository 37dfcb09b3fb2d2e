#pragma once
// The base of our gesture recognisers. A recogniser follows the touches that start inside its
// view (the whole screen when it has none), moves through the states below, and calls
// `stateUpdated` on every change of state - the return to possible included. Positions are
// screen pixels (y grows downward); lengths and speeds are in inches, from the gesture system's
// dots-per-inch setting.
#include <functional>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace dv::engine {

class UiRect;

enum class GestureState : int {
    Possible = 1,     // at rest, or following touches that may still become a gesture
    Began = 2,        // recognised; the gesture goes on while the touches move
    Executing = 4,    // a recognised gesture moved again
    Ended = 8,        // the gesture is complete: this is the state games act on
    EndPending = 16,  // recognised, waiting on something else before it ends (not produced by the
                      // swipe and tap recognisers, which never wait)
    Failed = 32,      // the touches did not make this gesture
};

struct GestureTouch {
    int id;
    Vec2 start;
    Vec2 position;
    double startTime;
};

class GestureRecognizer {
  public:
    virtual ~GestureRecognizer() = default;

    bool enabled = true;
    std::function<void(GestureRecognizer&)> stateUpdated;

    // Binds the recogniser to an interface element: only touches that start inside its screen
    // rectangle count, and none once it is hidden or destroyed. Null: the whole screen.
    void setView(const UiRect* view);
    const UiRect* view() const { return view_.get(); }

    GestureState state() const { return state_; }
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const std::vector<GestureTouch>& touches() const { return touches_; }
    // Mean position of the current touches (the last one's when none are left).
    Vec2 focus() const;

    // Fed by the gesture system; `time` in seconds of the world's real clock.
    void touchDown(int id, Vec2 position, double time);
    void touchMove(int id, Vec2 position, double time);
    void touchUp(int id, Vec2 position, double time);
    void touchCancel(int id, double time);
    virtual void update(double /*time*/) {}
    // Whether a touch starting at `position` belongs to this recogniser.
    bool accepts(Vec2 position, Vec2 screenSize) const;
    void setDpi(float dpi) { dpi_ = dpi > 0 ? dpi : 160.0f; }
    float dpi() const { return dpi_; }

  protected:
    virtual void onDown(const GestureTouch& touch, double time) = 0;
    virtual void onMove(const GestureTouch& touch, double time) = 0;
    // `touch` has already left touches().
    virtual void onUp(const GestureTouch& touch, double time) = 0;
    virtual void onCancel(const GestureTouch& touch, double time);

    // Notifies on a change, or always with `force` (repeated executing reports).
    void setState(GestureState s, bool force = false);
    // Back to possible once every touch has lifted after an end or a failure.
    void resetWhenLifted();
    float inches(float pixels) const { return pixels / dpi_; }
    bool finished() const { return state_ == GestureState::Ended || state_ == GestureState::Failed; }

  private:
    GestureTouch* findTouch(int id);
    Ref<const UiRect> view_;
    bool hasView_ = false;
    std::vector<GestureTouch> touches_;
    Vec2 lastFocus_{};
    GestureState state_ = GestureState::Possible;
    float dpi_ = 160.0f;
};

}  // namespace dv::engine
