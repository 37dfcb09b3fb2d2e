/*
 * Hands fill animation to the world's tween system and returns its handle.
 */
#include "engine/ui/image.h"

#include "engine/world.h"

namespace dv::engine {

TweenHandle Image::fillTo(float amount, float duration, float delay) {
    return world().system<Tweens>().fill(*this, amount, duration, delay);
}

}  // namespace dv::engine
