#pragma once
// A horizontal slider: a value between a minimum and a maximum (left to right). Setting a
// different value runs the change handlers; a press or drag sets it from the pointer position.
#include "engine/ui/handlers.h"
#include "engine/ui/selectable.h"

namespace dv::engine {

class Slider : public Selectable {
  public:
    Slider() = default;
    Slider(float minValue, float maxValue, float value = 0);

    HandlerList<float> onValueChanged;
    bool wholeNumbers = false;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    // Keeps the value inside the new range (and notifies if that moves it).
    void setRange(float minValue, float maxValue);
    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v) { value_ = constrain(v); }
    // 0 at the minimum, 1 at the maximum (0 for an empty range).
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void pointerDown(Vec2 canvas) override { pointerDrag(canvas); }
    void pointerDrag(Vec2 canvas) override;

  private:
    float constrain(float v) const;
    float min_ = 0, max_ = 1, value_ = 0;
};

}  // namespace dv::engine
