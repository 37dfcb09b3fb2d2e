#pragma once
// The dog tags' images by their number, for the intro, the name plates over the runners and the
// podium: the sprite key "dogtag_" followed by the tag's name in the match data's dog-tag list
// (data/catalogue.json), which the front end draws as a tag. The store's dog-tag container
// replaces this lookup when it brings the real list.
#include <string>

namespace dv::engine {
class World;
}

namespace dv::game {

// The sprite key of dog tag `number`; "" for a number outside the list (or without match data).
std::string dogtagSprite(engine::World& world, int number);

}  // namespace dv::game
