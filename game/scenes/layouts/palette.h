#pragma once
// The colours the scenes' interfaces share.
#include "engine/math.h"

namespace dv::game::layout::palette {

inline constexpr engine::Color kNight{0.06f, 0.07f, 0.12f, 1.0f};   // scene background
inline constexpr engine::Color kPanel{0.12f, 0.14f, 0.22f, 0.96f};  // panels and notices
inline constexpr engine::Color kAlert{0.30f, 0.09f, 0.10f, 0.96f};  // notices of a fault
inline constexpr engine::Color kAccent{0.98f, 0.55f, 0.15f, 1.0f};  // logo, buttons, progress
inline constexpr engine::Color kField{0.95f, 0.95f, 0.97f, 1.0f};   // text entry background
inline constexpr engine::Color kInk{0.08f, 0.08f, 0.12f, 1.0f};     // text on light colours
inline constexpr engine::Color kText{0.93f, 0.94f, 0.97f, 1.0f};    // text on dark colours
inline constexpr engine::Color kMuted{0.62f, 0.65f, 0.74f, 1.0f};   // secondary text
inline constexpr engine::Color kWarn{1.0f, 0.42f, 0.40f, 1.0f};     // refused-nickname notices
inline constexpr engine::Color kTrack{0.22f, 0.24f, 0.32f, 1.0f};   // progress bar's groove
inline constexpr engine::Color kCoin{1.0f, 0.84f, 0.30f, 1.0f};    // coins earned
inline constexpr engine::Color kBlack{0.0f, 0.0f, 0.0f, 1.0f};      // covers
inline constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.6f};      // behind the menu's pop-ups
inline constexpr engine::Color kStage{0.16f, 0.19f, 0.30f, 1.0f};   // the menu's runner stage
inline constexpr engine::Color kSilver{0.78f, 0.80f, 0.86f, 1.0f};  // silver coins, dog tags
inline constexpr engine::Color kGem{0.35f, 0.75f, 0.95f, 1.0f};     // premium coins

}  // namespace dv::game::layout::palette
