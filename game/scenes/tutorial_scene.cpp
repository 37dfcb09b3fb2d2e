// "Tutorial": the match side of the tutorial race - a private room of one, the tutorial's
// introduction instead of the match intro, then the countdown and the runner - with the tutorial
// course and the tutorial's cards, prompts and card camera.
#include "game/scenes/tutorial_scene.h"

#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "game/containers/tutorial_container.h"
#include "game/interface/tutorial_intro_manager.h"
#include "game/scenes/layouts/tutorial_layout.h"
#include "game/scenes/match_scene.h"
#include "game/scenes/scenes.h"
#include "game/track/course_builder.h"

namespace dv::game {

namespace {
// Where the three cards are seen from, along the tutorial course (data/course/tutorial.json):
// the start, the first obstacles from the side of the street, and the stretch where the boss
// comes in. Turns are yaw in degrees.
struct CameraSpot {
    engine::Vec3 position;
    float yaw;
};
constexpr CameraSpot kCardCameras[] = {
    {{2.75f, 3.2f, -16.0f}, 0.0f},
    {{-0.6f, 2.6f, 4.0f}, 18.0f},
    {{2.75f, 5.0f, 138.0f}, 0.0f},
};
}  // namespace

TutorialContainer& buildTutorialInterface(engine::World& world) {
    auto ui =
        layout::buildLayout(world, layout::tutorialLayout(), "Tutorial", layout::LabelLanguage::Preference);
    auto& holder = world.createObject("TutorialContainer");
    auto& t = holder.addComponent<TutorialContainer>();
    auto fade = [&ui](std::string_view name) { return ui[name].getComponent<engine::FadeGroup>(); };
    t.upObj = fade("upObj");
    t.downObj = fade("downObj");
    t.leftObj = fade("leftObj");
    t.rightObj = fade("rightObj");
    t.tapObj = fade("tapObj");
    t.ultTapObj = fade("ultTapObj");
    t.ultTargetTapObj = fade("ultTargetTapObj");
    t.defTapObj = fade("defTapObj");
    t.bossInfObj = fade("bossInfObj");
    t.trainingEndingPopup = fade("trainingEndingPopup");
    t.blackBGObj = fade("blackBGObj");
    t.welcomeObj = fade("welcomeObj");
    t.goalObj = fade("goalObj");
    t.enemiesObj = fade("enemiesObj");
    t.leftLine = &ui["leftObjText"];
    t.wallRunLine = &ui["leftObjWallRunText"];

    for (std::size_t i = 0; i < std::size(kCardCameras); ++i) {
        auto& spot = world.createObject("TutorialCameraPosition" + std::to_string(i + 1));
        spot.transform.localPosition = kCardCameras[i].position;
        spot.transform.localRotation = engine::Quat::euler(0, kCardCameras[i].yaw, 0);
        t.tutorialCameraTransforms[i] = &spot;
    }
    // Drawn as the main camera while it is active (the start camera is off by then).
    auto& camera = world.createObject("TutorialCamera");
    camera.setTag("MainCamera");
    camera.setActive(false);
    t.tutorialCamera = &camera;

    auto& proceed = ui["proceedTouch"];
    t.proceedTouch = &proceed;
    engine::Ref<TutorialProceed> control(&proceed.addComponent<TutorialProceed>());
    proceed.getComponent<engine::Button>()->onClick.add([control] {
        if (auto* c = control.get()) c->Click();
    });
    return t;
}

void buildTutorialScene(engine::World& world) {
    MatchSceneSettings settings;
    settings.tutorial = true;
    buildMatchScene(world, settings);
    buildCourse(world, true);
    buildTutorialInterface(world);
    addSwipeInput(world);
}

}  // namespace dv::game
