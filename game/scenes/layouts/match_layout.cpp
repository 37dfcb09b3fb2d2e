#include "game/scenes/layouts/match_layouts.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using K = Kind;
namespace c = palette;

constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
constexpr engine::Color kDogtag{0.78f, 0.80f, 0.86f, 1.0f};

// One element per row reads better than one field per line.
// clang-format off

// One contestant column of the intro per place, left to right.
#define DV_INTRO_COLUMN(n, x)                                                                                   \
    {.name = "IntroColumn" #n, .parent = "IntroPanel", .rect = {x, 700, 520, 300}, .background = kShade},     \
    {.name = "IntroName" #n, .parent = "IntroColumn" #n, .kind = K::Label, .rect = {20, 20, 480, 70},         \
     .textColor = c::kText, .fontSize = 44},                                                                  \
    {.name = "IntroDogtag" #n, .parent = "IntroColumn" #n, .rect = {20, 110, 120, 160}, .background = kDogtag}, \
    {.name = "IntroRankLabel" #n, .parent = "IntroColumn" #n, .kind = K::Label, .rect = {170, 110, 200, 60},  \
     .textColor = c::kMuted, .fontSize = 32, .align = engine::TextAlign::Left, .textKey = "rank"},            \
    {.name = "IntroRank" #n, .parent = "IntroColumn" #n, .kind = K::Label, .rect = {380, 110, 120, 60},       \
     .textColor = c::kAccent, .fontSize = 40},                                                                \
    {.name = "IntroWinsLabel" #n, .parent = "IntroColumn" #n, .kind = K::Label, .rect = {170, 190, 200, 60},  \
     .textColor = c::kMuted, .fontSize = 32, .align = engine::TextAlign::Left, .textKey = "wins"},            \
    {.name = "IntroWins" #n, .parent = "IntroColumn" #n, .kind = K::Label, .rect = {380, 190, 120, 60},       \
     .textColor = c::kAccent, .fontSize = 40}

const Element kMatch[] = {
    // The in-match HUD's canvas: shown when the local runner is spawned (its contents come with
    // the HUD).
    {.name = "MainCanvas", .fillParent = true, .active = false},

    // The waiting screen.
    {.name = "WaitingScreen", .fillParent = true},
    {.name = "RoomStatus", .parent = "WaitingScreen", .kind = K::Label, .rect = {260, 420, 1400, 90},
     .textColor = c::kText, .fontSize = 52},
    {.name = "PlayerCount", .parent = "WaitingScreen", .kind = K::Label, .rect = {760, 530, 400, 80},
     .textColor = c::kAccent, .fontSize = 48, .active = false},
    {.name = "DebugButton", .parent = "WaitingScreen", .kind = K::Button, .rect = {780, 860, 360, 100},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "startNow", .active = false},

    {.name = "Countdown", .kind = K::Label, .rect = {560, 290, 800, 360}, .textColor = c::kAccent, .fontSize = 220},

    // The intro's captions (shown with the intro camera).
    {.name = "IntroPanel", .fillParent = true},
    DV_INTRO_COLUMN(1, 90),
    DV_INTRO_COLUMN(2, 700),
    DV_INTRO_COLUMN(3, 1310),

    {.name = "BlackFade", .fillParent = true, .background = c::kBlack, .fade = true, .alpha = 0,
     .interactive = false, .sortOrder = 50},
    {.name = "CameraFade", .fillParent = true, .background = c::kBlack, .fade = true, .alpha = 1,
     .interactive = false, .sortOrder = 60},

    // The disconnect screen; its return control belongs to the pause menu.
    {.name = "DisconnectOverlay", .fillParent = true, .background = c::kNight, .catchesPresses = true, .fade = true,
     .alpha = 0, .interactive = false, .sortOrder = 70},
    {.name = "DisconnectPanel", .parent = "DisconnectOverlay", .rect = {460, 300, 1000, 480}, .background = c::kAlert},
    {.name = "DisconnectTitle", .parent = "DisconnectPanel", .kind = K::Label, .rect = {40, 40, 920, 90},
     .textColor = c::kText, .fontSize = 56, .textKey = "disconnectTitle"},
    {.name = "DisconnectBody", .parent = "DisconnectPanel", .kind = K::Label, .rect = {40, 150, 920, 140},
     .textColor = c::kText, .fontSize = 36, .textKey = "disconnectBody"},
    {.name = "DisconnectReturnButton", .parent = "DisconnectPanel", .kind = K::Button, .rect = {320, 340, 360, 100},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "returnToMenu"},
};
#undef DV_INTRO_COLUMN
// clang-format on
}  // namespace

std::span<const Element> matchSceneLayout() {
    return kMatch;
}

}  // namespace dv::game::layout
