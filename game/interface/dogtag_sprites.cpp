/*
 * Looks up a dogtag number's picture in the shared container, or gives an empty string without
 * one.
 */
#include "game/interface/dogtag_sprites.h"

#include "engine/world.h"
#include "game/containers/dogtag_container.h"

namespace dv::game {

std::string dogtagSprite(engine::World& world, int number) {
    auto* tags = DogtagContainer::Shared(world);
    return tags ? tags->picture(number) : std::string();
}

}  // namespace dv::game
