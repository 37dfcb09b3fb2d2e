/*
 * Keeps the registered animators in a dense array and updates each with scaled or real frame time,
 * as it asks. Each animator remembers its own slot, so adding twice does nothing and removal needs
 * no search.
 */
#include "engine/animation/animation_system.h"

#include "engine/animation/animator.h"
#include "engine/world.h"

namespace dv::engine {

void AnimationSystem::afterRoutines() {
    float scaled = world().clock().deltaTime();
    float real = world().clock().unscaledDeltaTime();
    for (std::size_t i = 0; i < animators_.size(); ++i) {
        Animator* a = animators_[i];
        a->update(a->useUnscaledTime ? real : scaled);
    }
}

void AnimationSystem::add(Animator& a) {
    if (a.systemSlot_ >= 0) return;
    a.systemSlot_ = static_cast<int>(animators_.size());
    animators_.push_back(&a);
}

void AnimationSystem::remove(Animator& a) {
    int slot = a.systemSlot_;
    if (slot < 0) return;
    // The last animator fills the gap, so update order is not kept. Clearing the slot comes last
    // because the removed animator may itself be the last one.
    Animator* last = animators_.back();
    animators_[slot] = last;
    last->systemSlot_ = slot;
    animators_.pop_back();
    a.systemSlot_ = -1;
}

}  // namespace dv::engine
