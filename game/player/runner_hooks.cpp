/*
 * Each hook keeps one shared slot per world: publish() stores the component there, replacing an
 * earlier one, and Shared() reads it back.
 */
#include "game/player/runner_hooks.h"

#include "engine/world.h"

namespace dv::game {

RaceHud* RaceHud::Shared(engine::World& world) {
    return world.shared<RaceHud>().get();
}

void RaceHud::publish() {
    world().shared<RaceHud>() = this;
}

RaceEnd* RaceEnd::Shared(engine::World& world) {
    return world.shared<RaceEnd>().get();
}

void RaceEnd::publish() {
    world().shared<RaceEnd>() = this;
}

}  // namespace dv::game
