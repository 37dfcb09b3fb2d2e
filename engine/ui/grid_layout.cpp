/*
 * Arranges children by working out a column count, then numbering the eligible ones in child
 * order. layout() and contentSize() use the same count and column rule, so the measured size
 * matches what is placed. The grid is registered with the layout system only between onEnable()
 * and onDisable().
 */
#include "engine/ui/grid_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/layout_system.h"
#include "engine/ui/ui_rect.h"
#include "engine/world.h"

namespace dv::engine {

namespace {
// Children rejected here take no cell and leave no gap; later ones move up.
bool isCell(const SceneObject* child) {
    if (!child->activeSelf() || child->destroyed()) return false;
    auto* r = child->getComponent<UiRect>();
    return r && !r->fillParent;
}
}  // namespace

void GridLayout::onCreate() {
    world().system<LayoutSystem>();
}
void GridLayout::onEnable() {
    world().system<LayoutSystem>().add(*this);
}
void GridLayout::onDisable() {
    world().system<LayoutSystem>().remove(*this);
}

int GridLayout::layoutChildren() const {
    int n = 0;
    for (auto* ch : gameObject().children())
        if (isCell(ch)) ++n;
    return n;
}

int GridLayout::columns(int children) const {
    // Raised to at least 1 because it is used as a divisor below.
    int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return count;
        case GridConstraint::FixedRowCount:
            // Rounds up: 7 children in 3 rows give (7 + 2) / 3 = 3 columns.
            return std::max(1, (children + count - 1) / count);
        case GridConstraint::Flexible: {
            Rect own = canvasRectOf(&gameObject());
            float inner = own.width - padding.left - padding.right;
            float step = cellSize.x + spacing.x;
            if (step <= 0) return 1;
            // n columns need only n - 1 gaps, hence the extra spacing: inner width 320, cells of
            // 100 and gaps of 10 give 330 / 110 = 3. The small addend keeps a quotient just under
            // a whole number from losing a column.
            return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)));
        }
    }
    return 1;
}

void GridLayout::layout() {
    int cols = columns(layoutChildren());
    int i = 0;
    for (auto* ch : gameObject().children()) {
        if (!isCell(ch)) continue;
        int col = i % cols, row = i / cols;
        auto* r = ch->getComponent<UiRect>();
        r->rect = {padding.left + col * (cellSize.x + spacing.x),
                   padding.top + row * (cellSize.y + spacing.y), cellSize.x, cellSize.y};
        ++i;
    }
}

Vec2 GridLayout::contentSize() const {
    int n = layoutChildren();
    int cols = columns(n);
    // A part-filled single row is measured by its own cells; with no children, only the padding
    // remains.
    int usedCols = std::min(n, cols);
    int rows = (n + cols - 1) / cols;
    auto span = [](int cells, float cell, float gap) {
        return cells > 0 ? cells * cell + (cells - 1) * gap : 0.0f;
    };
    return {padding.left + padding.right + span(usedCols, cellSize.x, spacing.x),
            padding.top + padding.bottom + span(rows, cellSize.y, spacing.y)};
}

}  // namespace dv::engine
