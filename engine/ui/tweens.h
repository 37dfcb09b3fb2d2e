#pragma once
// Tweens: a value of a component moved to a target over a duration after a start delay,
// advanced once per tick after the routines. Game time by default (a time scale of 0 holds
// them), real time on request.
//
// Replacement: a tween on a property ("alpha" of a fade group, "fillAmount" of an image) that
// begins - its delay is over - stops any tween of the same property of the same target that is
// running at that moment. Tweens still waiting for their delay are left alone, so "fade in over
// 0.8 s, and out over 1 s after 1.2 s" issued together runs both in turn. The start value is read
// when a tween begins, not when it is made. A tween whose target is destroyed, or that is killed,
// ends without its completion callbacks (unless killed with complete = true).
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/system.h"

namespace dv::engine {

class FadeGroup;
class Image;
class Tweens;

using TweenId = std::uint64_t;

enum class TimeBase { Game, Real };
enum class Ease { Linear, InQuad, OutQuad, InOutQuad };

// Refers to a tween by id; stays safe to use after the tween has ended (calls do nothing).
class TweenHandle {
  public:
    TweenHandle() = default;
    TweenHandle(Tweens* tweens, TweenId id) : tweens_(tweens), id_(id) {}
    TweenHandle& onComplete(std::function<void()> fn);
    // Switches the tween to real time (delay and duration in unscaled seconds); call it right
    // after making the tween.
    TweenHandle& realTime(bool on = true);
    TweenHandle& ease(Ease e);
    void kill(bool complete = false);
    bool active() const;
    TweenId id() const { return id_; }

  private:
    Tweens* tweens_ = nullptr;
    TweenId id_ = 0;
};

class Tweens : public WorldSystem {
  public:
    explicit Tweens(World& world) : WorldSystem(world) {}
    void afterRoutines() override;
    void onObjectDestroyed(SceneObject& object) override;

    TweenHandle fade(FadeGroup& group, float to, float duration, float delay = 0);
    TweenHandle fill(Image& image, float to, float duration, float delay = 0);
    // Any float of `owner`: `get` reads the start value when the tween begins, `set` writes each
    // step. An empty property name never replaces (nor is replaced by) other tweens.
    TweenHandle value(Component& owner, std::string property, std::function<float()> get,
                      std::function<void(float)> set, float to, float duration, float delay = 0);

    // Ends every tween of `target` (waiting or running); returns how many. With complete, each
    // jumps to its end value and runs its completion callbacks.
    int kill(const Component& target, bool complete = false);
    bool kill(TweenId id, bool complete = false);
    bool isTweening(const Component& target) const;
    bool isActive(TweenId id) const;
    size_t activeCount() const;

  private:
    friend class TweenHandle;
    struct Tween {
        TweenId id;
        Ref<Component> target;
        const Component* targetPtr;
        std::string property;
        std::function<float()> get;
        std::function<void(float)> set;
        float from = 0, to = 0, duration = 0, delay = 0;
        double madeGame = 0, madeReal = 0;
        TimeBase base = TimeBase::Game;
        Ease ease = Ease::Linear;
        bool begun = false;
        bool dead = false;
        std::vector<std::function<void()>> onComplete;
    };
    Tween* find(TweenId id);
    const Tween* find(TweenId id) const;
    double now(const Tween& t) const;
    double beginAt(const Tween& t) const;
    void begin(size_t index);
    // Jumps to the end value and hands back the callbacks to run.
    std::vector<std::function<void()>> finish(size_t index);

    std::vector<Tween> tweens_;
    TweenId nextId_ = 1;
};

}  // namespace dv::engine
