#include "game/interface/dogtag_sprites.h"

#include "engine/world.h"
#include "game/networking/match_data.h"

namespace dv::game {

std::string dogtagSprite(engine::World& world, int number) {
    auto* data = world.findSystem<MatchData>();
    if (!data || number < 0 || static_cast<std::size_t>(number) >= data->dogtags.size()) return {};
    return "dogtag_" + data->dogtags[static_cast<std::size_t>(number)];
}

}  // namespace dv::game
