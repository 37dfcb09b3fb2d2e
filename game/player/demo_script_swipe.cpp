/*
 * Registers a swipe and a tap recogniser with the input system's gestures on creation, keeps part
 * of the swipe's settings current each frame and removes both on destruction. Their callbacks lead
 * to Swipe_Updated and Tap_Updated, which ignore every state but Ended. A finished swipe passes
 * through wordOf, and inTutorial, asked at that moment, decides which runner method gets the word.
 */
#include "game/player/demo_script_swipe.h"

#include "engine/input/input_system.h"
#include "engine/world.h"
#include "game/networking/match_room.h"
#include "game/player/player_controller.h"

using dv::engine::GestureState;
using dv::engine::SwipeDirection;

std::optional<std::string_view> DemoScriptSwipe::wordOf(SwipeDirection direction) {
    switch (direction) {
        case SwipeDirection::Left: return "left";
        case SwipeDirection::Right: return "right";
        case SwipeDirection::Down: return "down";
        case SwipeDirection::Up: return "up";
        case SwipeDirection::Any: break;
    }
    return std::nullopt;
}

void DemoScriptSwipe::onCreate() {
    auto& gestures = world().system<dv::engine::InputSystem>().gestures();
    swipe = std::make_shared<dv::engine::SwipeRecognizer>();
    swipe->direction = SwipeDirection::Any;
    swipe->minimumDistance = kMinimumDistance;
    swipe->minimumSpeed = kMinimumSpeed;
    swipe->directionThreshold = 0;  // the dominant axis alone decides
    swipe->minimumTouches = swipe->maximumTouches = SwipeTouchCount;
    swipe->timeThreshold = SwipeThresholdSeconds;
    swipe->endMode = SwipeMode;
    swipe->setView(Image.get());
    swipe->setDpi(gestures.dpi);
    // The callbacks hold this Ref, not a bare `this`, and test it on every call: the recognisers
    // are shared with the gestures, so one may outlive the component.
    dv::engine::Ref<DemoScriptSwipe> self(this);
    swipe->stateUpdated = [self](dv::engine::GestureRecognizer& g) {
        if (auto* s = self.get()) s->Swipe_Updated(g);
    };
    gestures.add(swipe);
    gestures.showTouchMarkers = false;

    tap = std::make_shared<dv::engine::TapRecognizer>();
    tap->setDpi(gestures.dpi);
    tap->stateUpdated = [self](dv::engine::GestureRecognizer& g) {
        if (auto* s = self.get()) s->Tap_Updated(g);
    };
    gestures.add(tap);
}

void DemoScriptSwipe::onFrame() {
    // Copied every frame so that a change to these public fields reaches the live recogniser.
    // SwipeThresholdSeconds is read only in onCreate, so a later change to it has no effect.
    swipe->minimumTouches = swipe->maximumTouches = SwipeTouchCount;
    swipe->endMode = SwipeMode;
    if (swipe->view() != Image.get()) swipe->setView(Image.get());  // the scene may bind it later
}

void DemoScriptSwipe::onDestroy() {
    if (auto* input = world().findSystem<dv::engine::InputSystem>()) {
        if (swipe) input->gestures().remove(*swipe);
        if (tap) input->gestures().remove(*tap);
    }
}

bool DemoScriptSwipe::inTutorial() const {
    auto* match = dv::game::MatchRoom::Shared(world());
    return match && match->isTutorial;
}

void DemoScriptSwipe::Tap_Updated(dv::engine::GestureRecognizer& gesture) {
    if (gesture.state() != GestureState::Ended || !inTutorial()) return;
    // "tap" completes an action area only if that area waits for exactly this word; elsewhere
    // PerformMovement ignores it.
    if (auto* runner = Player_Controller::Shared(world())) runner->TutorialSwipeBridge("tap");
}

void DemoScriptSwipe::Swipe_Updated(dv::engine::GestureRecognizer& gesture) {
    if (gesture.state() != GestureState::Ended) return;
    auto* recogniser = dynamic_cast<dv::engine::SwipeRecognizer*>(&gesture);
    if (!recogniser) return;
    auto word = wordOf(recogniser->endDirection());
    auto* runner = Player_Controller::Shared(world());
    if (!word || !runner) return;  // no runner yet: the swipe has nowhere to go
    if (inTutorial()) runner->TutorialSwipeBridge(*word);
    else runner->PerformMovement(*word);
}
