#pragma once
// Advances the world's animators once per frame, after the frame's scripts (afterRoutines).
#include <vector>

#include "engine/system.h"

namespace dv::engine {

class Animator;

class AnimationSystem final : public WorldSystem {
  public:
    explicit AnimationSystem(World& world) : WorldSystem(world) {}
    int order() const override { return 100; }  // after tweens and other end-of-frame work
    void afterRoutines() override;

    void add(Animator& a);
    void remove(Animator& a);
    int count() const { return static_cast<int>(animators_.size()); }

  private:
    std::vector<Animator*> animators_;
};

}  // namespace dv::engine
