/*
 * Keeps a value inside an ordered range. Changes pass through constrain, and setValue runs the
 * handlers only when the constrained result differs from the current value.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/ui_rect.h"

namespace dv::engine {

Slider::Slider(float minValue, float maxValue, float value) : min_(minValue), max_(maxValue) {
    if (max_ < min_) std::swap(min_, max_);
    value_ = constrain(value);
}

float Slider::constrain(float v) const {
    v = std::clamp(v, min_, max_);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setRange(float minValue, float maxValue) {
    if (maxValue < minValue) std::swap(minValue, maxValue);
    min_ = minValue;
    max_ = maxValue;
    // Re-applies the old value to the new bounds: 8 in a range cut to 0..5 becomes 5 and notifies.
    setValue(value_);
}

void Slider::setValue(float v) {
    float next = constrain(v);
    if (next == value_) return;
    value_ = next;
    onValueChanged.invoke(token(), value_);
}

float Slider::normalizedValue() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f;
}

void Slider::setNormalizedValue(float t) {
    setValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::pointerDrag(Vec2 canvas) {
    Rect r = canvasRectOf(&gameObject());
    if (r.width <= 0) return;
    // For x = 100 and width 400, a pointer at 300 gives 0.5; setNormalizedValue clamps positions
    // past either end.
    setNormalizedValue((canvas.x - r.x) / r.width);
}

}  // namespace dv::engine
