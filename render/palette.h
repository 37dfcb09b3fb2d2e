#pragma once
// Every colour the front end draws with: a street race at dusk. The interface elements bring
// their own colours (game/scenes/layouts/palette.h); these are the world's and the chrome's.
#include <array>
#include <string_view>

#include "engine/math.h"

namespace dv::render::palette {

using engine::Color;

// Sky and light: a warm low sun under a violet sky, fog fading into the horizon.
inline constexpr Color kSkyTop{0.09f, 0.08f, 0.24f, 1};
inline constexpr Color kSkyHorizon{0.98f, 0.52f, 0.34f, 1};
inline constexpr Color kFog{0.56f, 0.33f, 0.40f, 1};
inline constexpr Color kSun{1.00f, 0.80f, 0.64f, 1};
inline constexpr Color kAmbient{0.34f, 0.32f, 0.46f, 1};
inline constexpr Color kLetterbox{0, 0, 0, 1};

// The street.
inline constexpr Color kAsphalt{0.17f, 0.17f, 0.21f, 1};
inline constexpr Color kLaneLine{0.96f, 0.92f, 0.78f, 1};
inline constexpr Color kCurb{0.60f, 0.58f, 0.60f, 1};
inline constexpr Color kSidewalk{0.32f, 0.30f, 0.34f, 1};
inline constexpr std::array<Color, 4> kBuildings{{{0.22f, 0.19f, 0.30f, 1},
                                                  {0.30f, 0.21f, 0.25f, 1},
                                                  {0.17f, 0.21f, 0.29f, 1},
                                                  {0.26f, 0.25f, 0.31f, 1}}};
inline constexpr Color kWindowLit{1.00f, 0.78f, 0.45f, 1};
inline constexpr Color kWindowDark{0.10f, 0.10f, 0.16f, 1};
inline constexpr Color kLampPole{0.20f, 0.20f, 0.24f, 1};
inline constexpr Color kLampLight{1.00f, 0.86f, 0.58f, 1};
inline constexpr Color kFinishDark{0.08f, 0.08f, 0.10f, 1};
inline constexpr Color kFinishLight{0.96f, 0.96f, 0.96f, 1};
inline constexpr Color kBanner{0.98f, 0.55f, 0.15f, 1};

// Pieces of the course, by what the runner does about them.
inline constexpr Color kBarRed{0.88f, 0.16f, 0.16f, 1};    // ground bar: jump
inline constexpr Color kBarWhite{0.95f, 0.95f, 0.92f, 1};
inline constexpr Color kOverhead{0.98f, 0.70f, 0.12f, 1};  // overhead bar: slide
inline constexpr Color kPost{0.28f, 0.28f, 0.32f, 1};
inline constexpr Color kWall{0.40f, 0.43f, 0.54f, 1};      // lane wall: change lane
inline constexpr Color kWallTrim{0.93f, 0.86f, 0.30f, 1};
inline constexpr Color kCrate{0.66f, 0.45f, 0.24f, 1};     // breakable
inline constexpr Color kCrateEdge{0.42f, 0.27f, 0.13f, 1};
inline constexpr Color kFire{1.00f, 0.48f, 0.10f, 1};      // burning
inline constexpr Color kFireCore{1.00f, 0.88f, 0.40f, 1};
inline constexpr Color kSpeedPad{0.10f, 0.95f, 0.90f, 1};  // speed pad
inline constexpr Color kWallRun{0.24f, 0.21f, 0.38f, 1};   // wall-run wall
inline constexpr Color kNeon{1.00f, 0.28f, 0.68f, 1};
inline constexpr Color kBox{1.00f, 0.80f, 0.16f, 1};       // mystery box
inline constexpr Color kBoxBand{0.62f, 0.20f, 0.90f, 1};

// Runners: a main colour per character, a second colour per skin, skin tone and hair.
struct CharacterLook {
    std::string_view name;
    Color main, hair, skinTone;
};
inline constexpr std::array<CharacterLook, 6> kCharacters{{
    {"igor", {0.20f, 0.46f, 0.96f, 1}, {0.20f, 0.14f, 0.10f, 1}, {0.93f, 0.76f, 0.62f, 1}},
    {"eva", {0.96f, 0.30f, 0.56f, 1}, {0.95f, 0.80f, 0.35f, 1}, {0.96f, 0.80f, 0.68f, 1}},
    {"yakuza", {0.86f, 0.14f, 0.16f, 1}, {0.06f, 0.06f, 0.08f, 1}, {0.90f, 0.74f, 0.58f, 1}},
    {"dwayne", {0.20f, 0.76f, 0.36f, 1}, {0.10f, 0.08f, 0.07f, 1}, {0.55f, 0.36f, 0.24f, 1}},
    {"mary", {0.66f, 0.36f, 0.92f, 1}, {0.62f, 0.22f, 0.12f, 1}, {0.95f, 0.78f, 0.66f, 1}},
    {"lily", {1.00f, 0.74f, 0.18f, 1}, {0.30f, 0.18f, 0.10f, 1}, {0.80f, 0.62f, 0.48f, 1}},
}};
inline constexpr std::array<Color, 3> kSkinTrim{{{0.12f, 0.12f, 0.16f, 1},   // skin 0: dark trousers
                                                 {0.95f, 0.95f, 0.95f, 1},   // skin 1: white
                                                 {1.00f, 0.78f, 0.20f, 1}}}; // skin 2: gold
inline constexpr Color kHit{1.00f, 0.25f, 0.20f, 1};
inline constexpr Color kShield{0.35f, 0.75f, 1.00f, 0.30f};
inline constexpr Color kDashStreak{0.85f, 0.95f, 1.00f, 0.5f};

// The boss and its bolts.
inline constexpr Color kBossRobe{0.22f, 0.08f, 0.32f, 1};
inline constexpr Color kBossTrim{0.55f, 0.22f, 0.80f, 1};
inline constexpr Color kBossGlow{0.80f, 0.35f, 1.00f, 1};
inline constexpr Color kBoltFire{1.00f, 0.50f, 0.12f, 1};
inline constexpr Color kBoltFrost{0.45f, 0.85f, 1.00f, 1};
inline constexpr Color kBoltElectric{1.00f, 0.95f, 0.35f, 1};
inline constexpr Color kSparkle{1.00f, 0.92f, 0.55f, 1};
inline constexpr Color kEffect{0.95f, 0.95f, 1.00f, 1};
inline constexpr Color kPodium{0.86f, 0.86f, 0.90f, 1};

// Chrome drawn over the scene.
inline constexpr Color kPlateBack{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr Color kPlateText{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kPlateTag{0.78f, 0.80f, 0.86f, 1.0f};  // the dog tag beside a name plate
inline constexpr Color kTouchMarker{1.0f, 1.0f, 1.0f, 0.35f};
inline constexpr Color kCaret{0.08f, 0.08f, 0.12f, 1.0f};
inline constexpr Color kSpriteMark{1.0f, 1.0f, 1.0f, 0.85f};
// Icons (ui_view.cpp): badges in the colours of the world above, a dark glyph on them.
inline constexpr Color kIconInk{0.08f, 0.08f, 0.12f, 0.9f};
inline constexpr Color kIconEmpty{0.30f, 0.32f, 0.40f, 1.0f};
inline constexpr Color kIconSlow{0.62f, 0.68f, 0.80f, 1.0f};  // the chains of a slow
inline constexpr Color kShieldIcon{0.35f, 0.75f, 1.00f, 1.0f};
inline constexpr Color kCoinSilver{0.78f, 0.80f, 0.86f, 1.0f};
inline constexpr Color kCoinPremium{0.96f, 0.78f, 0.26f, 1.0f};  // the store's premium gold
inline constexpr Color kTabSelected{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kTabUnselected{0.62f, 0.66f, 0.76f, 1.0f};
inline constexpr Color kSettingOn{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kSettingOff{0.45f, 0.47f, 0.55f, 1.0f};
// The countdown chest: wood, gold bands and lock, the glow of an open one.
inline constexpr Color kChestWood{0.55f, 0.33f, 0.16f, 1.0f};
inline constexpr Color kChestBand{1.0f, 0.80f, 0.28f, 1.0f};
inline constexpr Color kChestGlow{1.0f, 0.93f, 0.55f, 1.0f};

// The placeholder advertisement.
inline constexpr Color kAdBack{0.05f, 0.10f, 0.16f, 1.0f};
inline constexpr Color kAdPanel{0.10f, 0.38f, 0.52f, 1.0f};
inline constexpr Color kAdTitle{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color kAdText{0.90f, 0.95f, 1.0f, 1.0f};
inline constexpr Color kAdSkip{0.30f, 0.33f, 0.40f, 1.0f};
inline constexpr Color kAdComplete{0.35f, 0.85f, 0.45f, 1.0f};
inline constexpr Color kAdInk{0.04f, 0.12f, 0.06f, 1.0f};

// The look of a character by its runner name ("igor", "yakuza", ...), or the first for others.
inline const CharacterLook& characterLook(std::string_view name) {
    for (const auto& c : kCharacters)
        if (c.name == name) return c;
    if (name == "taiga") return kCharacters[2];
    return kCharacters[0];
}

inline Color scaled(Color c, float s) { return {c.r * s, c.g * s, c.b * s, c.a}; }
inline Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }
inline Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// A control that cannot be used now: its colour half way to slate grey, a quarter darker.
inline Color disabled(Color c) { return scaled(mix(c, {0.45f, 0.45f, 0.5f, c.a}, 0.5f), 0.75f); }

}  // namespace dv::render::palette
