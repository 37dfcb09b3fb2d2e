#pragma once
// The dog tags' images by their number, for the intro, the name plates over the runners and the
// podium: the scene's DogtagContainer entry (a "dogtag_" key the front end draws as a tag).
#include <string>

namespace dv::engine {
class World;
}

namespace dv::game {

// The sprite key of dog tag `number`; "" for a number outside the list (or without a DogtagContainer).
std::string dogtagSprite(engine::World& world, int number);

}  // namespace dv::game
