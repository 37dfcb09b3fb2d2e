// "Tutorial": the match side of the tutorial race - a private room of one, the tutorial's
// introduction instead of the match intro, then the countdown and the runner. The tutorial's
// course, cards and prompts join it with the tutorial.
#include "game/scenes/match_scene.h"
#include "game/track/course_builder.h"
#include "game/scenes/scenes.h"

namespace dv::game {

void buildTutorialScene(engine::World& world) {
    MatchSceneSettings settings;
    settings.tutorial = true;
    buildMatchScene(world, settings);
    buildCourse(world, true);
    addSwipeInput(world);
}

}  // namespace dv::game
