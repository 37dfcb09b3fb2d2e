// "SampleScene1": the race. The match room, the intro and the runners (match_scene.cpp) with the
// race scene's settings; the track and the HUD join it with their own data.
#include "game/networking/match_data.h"
#include "game/scenes/daily_pages.h"
#include "game/scenes/match_scene.h"
#include "game/track/course_builder.h"
#include "game/scenes/scenes.h"

namespace dv::game {

void buildRaceScene(engine::World& world) {
    const auto& data = world.system<MatchData>();
    MatchSceneSettings settings;
    settings.spawnBotCountdown = data.spawnBotCountdown;
    settings.showStartNow = data.showStartNow;
    buildMatchScene(world, settings);
    buildCourse(world, false);
    addSwipeInput(world);
    addAdvertisingManager(world);  // the results screen's interstitial goes through it
}

}  // namespace dv::game
