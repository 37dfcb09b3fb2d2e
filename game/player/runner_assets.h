#pragma once
// Clip names and effect timings the runner uses on the track until the shared sound and effects
// containers carry them: the speed block's pick-up sound, the debris and burning sound lists of
// the environment effects, and the lifetime of the fire a burning object lights on a runner.
#include <array>
#include <string_view>

namespace dv::game::runner_assets {

inline constexpr std::string_view kPickUpSound = "SpeedPickUp";
inline constexpr std::array<std::string_view, 3> kDebrisSounds = {"Debris_1", "Debris_2", "Debris_3"};
inline constexpr std::array<std::string_view, 2> kBurningSounds = {"Burning_1", "Burning_2"};
inline constexpr std::string_view kFireEffectName = "Fire_Effect";
inline constexpr float kFireSeconds = 3.0f;
inline constexpr float kSpeedEffectSeconds = 4.0f;

}  // namespace dv::game::runner_assets
