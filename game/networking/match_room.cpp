/*
 * Keeps the world's shared MatchRoom pointer: publish stores this object there and Shared reads
 * it.
 */
#include "game/networking/match_room.h"

#include "engine/world.h"

namespace dv::game {

MatchRoom* MatchRoom::Shared(engine::World& world) {
    return world.shared<MatchRoom>().get();
}

void MatchRoom::publish() {
    world().shared<MatchRoom>() = this;
}

}  // namespace dv::game
