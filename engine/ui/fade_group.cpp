#include "engine/ui/fade_group.h"

#include "engine/ui/ui_tree.h"
#include "engine/world.h"

namespace dv::engine {

void FadeGroup::onCreate() {
    // Make the tween system exist before any fade is asked for from inside a system's phase.
    world().system<Tweens>();
}

float FadeGroup::effectiveAlpha() const {
    return UiTree::groupState(&gameObject()).alpha;
}

TweenHandle FadeGroup::fadeTo(float alpha, float duration, float delay) {
    return world().system<Tweens>().fade(*this, alpha, duration, delay);
}

TweenHandle FadeGroup::show(float duration, float delay) {
    setFlags(true);
    return fadeTo(1.0f, duration, delay);
}

TweenHandle FadeGroup::hide(float duration, float delay) {
    setFlags(false);
    return fadeTo(0.0f, duration, delay);
}

}  // namespace dv::engine
