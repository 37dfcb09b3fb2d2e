#pragma once
// A grid layout: places the active children that have a UiRect in cells of `cellSize`, row by
// row from the top left, inside `padding`, with `spacing` between cells. The column count comes
// from the constraint: a fixed column count, a fixed row count (columns = ceil(children / rows)),
// or flexible (as many columns as fit the width). Grids lay out at the end of every tick, after
// the tweens, and whenever layout() is called.
#include "engine/component.h"
#include "engine/math.h"

namespace dv::engine {

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(Padding, Padding) = default;
};

class GridLayout : public Component {
  public:
    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Padding padding;
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;

    void layout();
    // Columns used for `children` cells; at least 1.
    int columns(int children) const;
    // Width and height the laid-out cells and padding take.
    Vec2 contentSize() const;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;

  private:
    int layoutChildren() const;
};

}  // namespace dv::engine
