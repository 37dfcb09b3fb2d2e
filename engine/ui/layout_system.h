#pragma once
// Runs the enabled grid layouts at the end of every tick, after the tweens.
#include <vector>

#include "engine/ref.h"
#include "engine/system.h"

namespace dv::engine {

class GridLayout;

class LayoutSystem : public WorldSystem {
  public:
    explicit LayoutSystem(World& world) : WorldSystem(world) {}
    int order() const override { return 100; }
    void afterRoutines() override;

    void add(GridLayout& grid);
    void remove(GridLayout& grid);

  private:
    std::vector<Ref<GridLayout>> grids_;
};

}  // namespace dv::engine
