/*
 * Fills the world's shared slot on creation; a later container replaces an earlier one.
 */
#include "game/track/block_container.h"

#include "engine/world.h"

BlockContainer* BlockContainer::Shared(dv::engine::World& world) { return world.shared<BlockContainer>().get(); }

void BlockContainer::onCreate() { world().shared<BlockContainer>() = this; }
