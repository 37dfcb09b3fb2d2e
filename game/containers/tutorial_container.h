#pragma once
// TutorialContainer: the tutorial's scene objects - the prompts shown at the course markers, the
// boss card, the closing card, the dark backdrop behind a prompt, the three introduction cards,
// the cameras the cards are seen from and the tap-to-continue control. The tutorial scene builds
// them from its layout and fills the fields; the runner, the HUD and the introduction read them
// here. Published as Shared when created. Every prompt and card is a fade group.
#include <array>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/fade_group.h"

class TutorialContainer : public dv::engine::Component {
  public:
    using Fade = dv::engine::Ref<dv::engine::FadeGroup>;

    Fade upObj, downObj, leftObj, rightObj;
    Fade tapObj;
    Fade ultTapObj;
    Fade ultTargetTapObj;
    Fade defTapObj;
    Fade bossInfObj;
    Fade trainingEndingPopup;
    Fade blackBGObj;
    Fade welcomeObj, goalObj, enemiesObj;
    std::array<dv::engine::Ref<dv::engine::SceneObject>, 3> tutorialCameraTransforms;
    dv::engine::Ref<dv::engine::SceneObject> tutorialCamera;
    dv::engine::Ref<dv::engine::SceneObject> proceedTouch;

    // The two lines of `leftObj`: the plain left swipe and the left swipe into a wall run (the
    // "wallLeft" marker shows the same prompt with the wall-run line).
    dv::engine::Ref<dv::engine::SceneObject> leftLine, wallRunLine;

    static TutorialContainer* Shared(dv::engine::World& world);
    void onCreate() override;

    // The prompt a marker of this action shows ("wallLeft" shows the left prompt); null for
    // any other word.
    dv::engine::FadeGroup* promptFor(std::string_view word) const;
    // The introduction card 0, 1 or 2; null outside.
    dv::engine::FadeGroup* card(int index) const;
    // Picks the line `leftObj` shows: the wall-run line or the plain one.
    void showWallRunLine(bool wallRun);
};
