/*
 * Lays out registered grids once per tick, parents before children. The list holds references that
 * can go empty; afterRoutines drops those, sorts the rest by depth in the object hierarchy and
 * calls layout() on the active, enabled ones.
 */
#include "engine/ui/layout_system.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/grid_layout.h"

namespace dv::engine {

void LayoutSystem::add(GridLayout& grid) {
    for (auto& g : grids_)
        if (g.get() == &grid) return;
    grids_.emplace_back(&grid);
}

void LayoutSystem::remove(GridLayout& grid) {
    std::erase_if(grids_, [&](const Ref<GridLayout>& g) { return g.get() == &grid || !g; });
}

void LayoutSystem::afterRoutines() {
    std::erase_if(grids_, [](const Ref<GridLayout>& g) { return !g; });
    // Outer grids first: a grid's own rectangle may be a cell of the grid above it.
    auto depth = [](const GridLayout* g) {
        int d = 0;
        for (const SceneObject* o = g->gameObject().parent(); o; o = o->parent()) ++d;
        return d;
    };
    // Works on a copy, so a layout() that adds or removes grids does not disturb this loop.
    auto grids = grids_;
    std::stable_sort(grids.begin(), grids.end(), [&](const Ref<GridLayout>& a, const Ref<GridLayout>& b) {
        return depth(a.get()) < depth(b.get());
    });
    for (auto& g : grids)
        if (auto* grid = g.get(); grid && grid->isActiveAndEnabled()) grid->layout();
}

}  // namespace dv::engine
