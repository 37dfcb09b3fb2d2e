#pragma once
// A fade group: the opacity (0..1) of an interface subtree and two flags for its input.
// Opacity multiplies down the hierarchy for drawing. `interactable` off makes every control in
// the subtree ignore presses; `blocksInput` off lets presses pass through the subtree to what
// lies behind it. Both flags combine down the hierarchy with AND, up to a group that sets
// `ignoreParentGroups` (opacity still multiplies through such a group).
//
// Showing sets both flags at once and fades the opacity to 1; hiding clears both at once and
// fades to 0. The group counts as open exactly when its opacity is 1.
#include "engine/component.h"
#include "engine/ui/tweens.h"

namespace dv::engine {

class FadeGroup : public Component {
  public:
    FadeGroup() = default;
    explicit FadeGroup(float alpha, bool interactable = true, bool blocksInput = true)
        : interactable(interactable), blocksInput(blocksInput), alpha_(clamp01(alpha)) {}

    bool interactable = true;
    bool blocksInput = true;
    bool ignoreParentGroups = false;

    float alpha() const { return alpha_; }
    void setAlpha(float alpha) { alpha_ = clamp01(alpha); }
    bool isOpen() const { return alpha_ == 1.0f; }
    // Own opacity times every enclosing group's.
    float effectiveAlpha() const;

    // Opacity tweens (game time; see Tweens for replacement). The flags stay as they are.
    TweenHandle fadeTo(float alpha, float duration, float delay = 0);
    TweenHandle show(float duration, float delay = 0);
    TweenHandle hide(float duration, float delay = 0);
    void setFlags(bool on) { interactable = blocksInput = on; }

    void onCreate() override;

  private:
    static float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
    float alpha_ = 1.0f;
};

}  // namespace dv::engine
