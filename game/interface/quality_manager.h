#pragma once
// QualityManager: the race's frame-rate settings and its automatic graphics quality. When created
// it asks for 60 frames a second, a screen that never sleeps, no anti-aliasing and no vertical
// sync. It measures the frame rate four times a second in real time (the game's time scale does
// not count) and shows it ("59.8 FPS") with the quality level. A rate above 40 schedules one step
// up in 3 s, a rate below 20 one step down; the step is taken only if the rate is still beyond its
// threshold then, so the level moves at most once per 3 s and never past the existing levels.
// Nothing is scheduled before the first measurement.
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

class QualityManager : public dv::engine::Component {
  public:
    static constexpr float kRaiseAbove = 40.0f;
    static constexpr float kLowerBelow = 20.0f;
    static constexpr float kStepAfter = 3.0f;

    std::string formatedString = "{value} FPS";
    dv::engine::Ref<dv::engine::Text> txtFps;
    dv::engine::Ref<dv::engine::Text> qualityLevel;
    float updateRateSeconds = 4;
    int frameCount = 0;
    float dt = 0;
    float fps = 0;
    bool invoked = false;

    void onCreate() override;
    void onFrame() override;

    void RaiseTheQuality();
    void LowerTheQuality();
    // Shadows by level: none within 15 at level 0, two cascades within 70 at level 5.
    void SetDynamicSettings();

    // The frame-rate text for `value`: formatedString with "{value}" written with one decimal.
    std::string fpsText(float value) const;

  private:
    float roundedFps() const;
    bool measured_ = false;
};
