#pragma once
// DemoScriptSwipe: the race screen's swipe and tap input (one per race scene). A swipe that
// ends becomes a direction word for the local runner: straight to PerformMovement in a race,
// through the tutorial's filter in the tutorial; a tap counts only in the tutorial ("tap").
// Arrow keys and mouse drags reach the same recognisers through the input system.
#include <memory>
#include <optional>
#include <string_view>

#include "engine/component.h"
#include "engine/input/swipe_recognizer.h"
#include "engine/input/tap_recognizer.h"
#include "engine/ui/ui_rect.h"

class DemoScriptSwipe : public dv::engine::Component {
public:
    static constexpr float kMinimumDistance = 0.1f;  // inches
    static constexpr float kMinimumSpeed = 1.0f;     // inches per second

    int SwipeTouchCount = 1;
    dv::engine::SwipeEndMode SwipeMode = dv::engine::SwipeEndMode::EndImmediately;
    float SwipeThresholdSeconds = 0;
    dv::engine::Ref<dv::engine::UiRect> Image;  // the screen area of the gestures (null: all of it)
    std::shared_ptr<dv::engine::SwipeRecognizer> swipe;
    std::shared_ptr<dv::engine::TapRecognizer> tap;

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

    void Swipe_Updated(dv::engine::GestureRecognizer& gesture);
    void Tap_Updated(dv::engine::GestureRecognizer& gesture);

    // The direction word of a swipe's end direction; nothing for "any".
    static std::optional<std::string_view> wordOf(dv::engine::SwipeDirection direction);

private:
    bool inTutorial() const;
};
