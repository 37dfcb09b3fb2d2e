/*
 * Scales the turn by frame time, so speed ignores frame rate.
 */
#include "game/store/showcase_turn.h"

#include "engine/clock.h"

void ShowcaseTurn::onFrame() {
    transform().rotate({0, degreesPerSecond * clock().deltaTime(), 0});
}
