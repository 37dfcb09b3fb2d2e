/*
 * Ties each scene name to the function that builds it, entering the pairs in the world's scene
 * table in build order.
 */
#include "game/scenes/scenes.h"

namespace dv::game {

void registerScenes(engine::World& world) {
    auto& s = world.scenes();
    s.add(kOpeningScene, buildOpeningScene);
    s.add(kLoadingScene, buildLoadingScene);
    s.add(kMenuScene, buildMenuScene);
    s.add(kTutorialScene, buildTutorialScene);
    s.add(kRaceScene, buildRaceScene);
}

}  // namespace dv::game
