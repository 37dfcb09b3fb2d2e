#pragma once
// An image element: a sprite by key, tinted by a colour, optionally drawn partly (fill). The
// front end draws the sprite's `fillAmount` share along `fillMethod` when `filled` is on.
#include <string>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui/tweens.h"

namespace dv::engine {

enum class FillMethod { Horizontal, Vertical, Radial };

class Image : public Component {
  public:
    Image() = default;
    explicit Image(std::string sprite, Color color = {}) : sprite(std::move(sprite)), color(color) {}

    std::string sprite;  // empty: a plain rectangle of `color`
    Color color{1, 1, 1, 1};
    bool filled = false;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool raycastTarget = true;  // catches presses over its rectangle

    float fillAmount() const { return fill_; }
    void setFillAmount(float v) { fill_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
    TweenHandle fillTo(float amount, float duration, float delay = 0);

  private:
    float fill_ = 1.0f;
};

}  // namespace dv::engine
