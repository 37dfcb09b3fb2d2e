#pragma once
// An animation controller: plays the states of its graph (animator_data.h), cross-fades between
// them, fires the graph's transitions on triggers and bool flags, and fades one-shot states back
// to the default state after their clip. Headless it keeps the state; the front end poses the
// model from currentState / nextState / transitionProgress.
//
// Timing: the world's AnimationSystem advances every active, enabled animator once per frame
// (afterRoutines, after the frame's onFrame, scheduled calls and routines) by the frame's game
// time, or by real time when useUnscaledTime is set. Calls take effect at once: after
// crossFade(s, t) isInTransition() is true, currentState() is still the state being left and
// nextState() is s until t seconds have passed; then currentState() is s. A state's time starts
// when the fade into it starts. Graph transitions are checked at each update while the layer is
// not in a transition (any-state transitions first, then those from the current state, each in
// data order); a trigger stays set until a transition consumes it or resetTrigger clears it.
// While its object is inactive an animator keeps its state and parameters and does not advance.
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_data.h"
#include "engine/component.h"

namespace dv::engine {

struct AnimEvent {
    int layer = 0;
    std::string state;  // the state entered (fade start)
    float fade = 0;     // 0: switched at once
    double gameTime = 0;
};

class Animator final : public Component {
  public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorData> data) { setData(std::move(data)); }

    // Replaces the graph; every layer goes to its default state and the parameters clear.
    void setData(std::shared_ptr<const AnimatorData> data);
    const AnimatorData* data() const { return data_.get(); }

    // Switches to the state now, from its start, ending any transition. False (and a warning) for
    // a state the layer does not have.
    bool play(std::string_view state, int layer = 0);
    bool playDefault(int layer = 0);
    // Fades into the state over `seconds`; seconds <= 0 switches at once. Fading into the state
    // the layer is already in (or already fading into) changes nothing. A fade that interrupts
    // another first completes the interrupted one.
    bool crossFade(std::string_view state, float seconds, int layer = 0);

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;  // unset flags read false

    bool isInTransition(int layer = 0) const;
    // The state the layer is in; during a transition, the one being left. "" without a graph.
    const std::string& currentState(int layer = 0) const;
    // The state being faded into, "" when not in a transition.
    const std::string& nextState(int layer = 0) const;
    // Time in the current state over its clip length (past 1 once the clip has played through).
    float normalizedTime(int layer = 0) const;
    float transitionProgress(int layer = 0) const;  // 0..1, 0 when not in a transition
    int layerCount() const { return static_cast<int>(layers_.size()); }

    // States entered (fade starts), newest last; the last kHistory entries.
    const std::deque<AnimEvent>& history() const { return history_; }
    static constexpr std::size_t kHistory = 32;

    bool useUnscaledTime = false;

    // Advances every layer by `seconds`; the AnimationSystem calls it once per frame.
    void update(float seconds);

    void onEnable() override;
    void onDisable() override;

  private:
    friend class AnimationSystem;
    struct Layer {
        const AnimState* current = nullptr;
        float time = 0;
        const AnimState* next = nullptr;
        float nextTime = 0;
        float fade = 0;
        float fadeElapsed = 0;
    };
    const AnimState* resolve(std::string_view state, int layer, std::string_view action) const;
    bool validLayer(int layer, std::string_view action) const;
    void enter(int layer, const AnimState* state, float fade);
    void finishTransition(Layer& l);
    bool fireTransitions(int layer);
    bool conditionsHold(const AnimTransition& t) const;
    void updateLayer(int layer, float seconds);

    std::shared_ptr<const AnimatorData> data_;
    std::vector<Layer> layers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::set<std::string, std::less<>> triggers_;
    std::deque<AnimEvent> history_;
    int systemSlot_ = -1;
};

}  // namespace dv::engine
