/*
 * Measures the frame rate and moves the quality level towards what the device can hold. onFrame
 * gathers frames and unscaled time, refreshes both texts, and schedules at most one pending step.
 * The scheduled method checks the rate again before acting, then clears `invoked`, which lets
 * onFrame schedule the next one.
 */
#include "game/interface/quality_manager.h"

#include <fmt/format.h>

#include <cmath>

#include "engine/world.h"

namespace {
constexpr std::string_view kValue = "{value}";
}  // namespace

void QualityManager::onCreate() {
    auto& app = world().app();
    app.targetFrameRate = 60;
    app.neverSleep = true;
    app.antiAliasing = 0;
    app.vSyncCount = 0;
}

float QualityManager::roundedFps() const {
    // Rounds to one decimal: 59.84 becomes 598.4, then 598, then 59.8. The thresholds use this
    // value, so 40.04 counts as 40.0 and is not above 40.
    return std::round(fps * 10.0f) / 10.0f;
}

std::string QualityManager::fpsText(float value) const {
    std::string text = formatedString;
    if (auto at = text.find(kValue); at != std::string::npos)
        text.replace(at, kValue.size(), fmt::format("{:.1f}", std::round(value * 10.0f) / 10.0f));
    return text;
}

void QualityManager::onFrame() {
    ++frameCount;
    dt += clock().unscaledDeltaTime();
    // updateRateSeconds is a number of measurements per second: 4 gives a period of 0.25 s. From a
    // fresh start at 0.02 s a frame, the 13th frame brings dt to 0.26, and 13 / 0.26 gives 50.
    const float period = 1.0f / updateRateSeconds;
    if (dt > period) {
        fps = static_cast<float>(frameCount) / dt;
        measured_ = true;
        dt -= period;
        frameCount = 0;
    }
    if (auto* t = txtFps.get()) t->text = fpsText(fps);
    if (auto* t = qualityLevel.get()) t->text = std::to_string(world().app().qualityLevel());
    // Before the first measurement there is no rate to judge (0 would read as a slow device).
    if (invoked || !measured_) return;
    // Rates from 20 to 40 inclusive match neither branch, which keeps the level steady between the
    // thresholds.
    if (roundedFps() > kRaiseAbove) {
        schedule<&QualityManager::RaiseTheQuality>(kStepAfter);
        invoked = true;
    } else if (roundedFps() < kLowerBelow) {
        schedule<&QualityManager::LowerTheQuality>(kStepAfter);
        invoked = true;
    }
}

// One level up while the rate still allows it; the top level stays the top.
void QualityManager::RaiseTheQuality() {
    auto& app = world().app();
    int level = app.qualityLevel();
    if (roundedFps() > kRaiseAbove && level + 1 < static_cast<int>(app.qualityLevels().size())) {
        app.setQualityLevel(level + 1);
        log().info("quality", "{:.1f} FPS: quality level {}", roundedFps(), level + 1);
    }
    // Cleared even when no step was taken; otherwise onFrame would never schedule again.
    invoked = false;
}

void QualityManager::LowerTheQuality() {
    auto& app = world().app();
    int level = app.qualityLevel();
    if (roundedFps() < kLowerBelow && level > 0) {
        app.setQualityLevel(level - 1);
        log().info("quality", "{:.1f} FPS: quality level {}", roundedFps(), level - 1);
    }
    invoked = false;
}

void QualityManager::SetDynamicSettings() {
    auto& app = world().app();
    // Levels other than 0 and 5 leave the shadow settings as they are.
    if (app.qualityLevel() == 0) {
        app.shadowCascades = 0;
        app.shadowDistance = 15;
    } else if (app.qualityLevel() == 5) {
        app.shadowCascades = 2;
        app.shadowDistance = 70;
    }
}
