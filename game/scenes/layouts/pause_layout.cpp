// The race's pause menu: the settings panel with the music, sound and vibration toggles (each
// shows its "on" or its "off" object), the way out of the race and back, the frame rate and the
// quality level; over it the quit window that asks before leaving. Closed until the HUD's pause
// button (or the back key) opens them. Labels come from the "Settings" text table.
#include "game/scenes/layouts/match_layouts.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using K = Kind;
namespace c = palette;

constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kOff{0.30f, 0.32f, 0.40f, 1.0f};
// The windows are opaque: the race's banners and HUD under them would read through the panel.
constexpr engine::Color kWindow{c::kPanel.r, c::kPanel.g, c::kPanel.b, 1.0f};

// One element per row reads better than one field per line.
// clang-format off

// One settings row: its caption and a toggle button showing "on" or "off".
#define DV_TOGGLE(key, Toggle, on, off, y)                                                                  \
    {.name = #Toggle "Label", .parent = "SettingsWindow", .kind = K::Label, .rect = {60, y, 340, 90},        \
     .textColor = c::kText, .fontSize = 40, .align = engine::TextAlign::Left, .textKey = key},              \
    {.name = #Toggle, .parent = "SettingsWindow", .kind = K::Button, .rect = {440, y, 300, 90},             \
     .background = kOff},                                                                                  \
    {.name = #on, .parent = #Toggle, .kind = K::Label, .fillParent = true, .background = c::kAccent,        \
     .textColor = c::kInk, .fontSize = 40, .textKey = "on"},                                                \
    {.name = #off, .parent = #Toggle, .kind = K::Label, .fillParent = true, .background = kOff,             \
     .textColor = c::kText, .fontSize = 40, .textKey = "off", .active = false},                            \
    {.name = #on "Icon", .parent = #on, .rect = {15, 15, 60, 60}, .sprite = "icon_" key "_on"},              \
    {.name = #off "Icon", .parent = #off, .rect = {15, 15, 60, 60}, .sprite = "icon_" key "_off"}

const Element kPause[] = {
    {.name = "SettingsPanel", .fillParent = true, .background = kShade, .catchesPresses = true, .fade = true,
     .alpha = 0, .interactive = false, .sortOrder = 40},
    {.name = "SettingsWindow", .parent = "SettingsPanel", .rect = {560, 150, 800, 780}, .background = kWindow},
    {.name = "SettingsTitle", .parent = "SettingsWindow", .kind = K::Label, .rect = {40, 30, 720, 80},
     .textColor = c::kText, .fontSize = 56, .textKey = "title"},
    DV_TOGGLE("music", MusicButton, musicOn, musicOff, 140),
    DV_TOGGLE("sound", SoundButton, soundOn, soundOff, 250),
    DV_TOGGLE("vibration", VibrationButton, vibrationOn, vibrationOff, 360),
    {.name = "LeaveButton", .parent = "SettingsWindow", .kind = K::Button, .rect = {60, 490, 330, 100},
     .background = c::kAlert, .textColor = c::kText, .fontSize = 38, .textKey = "leaveRace"},
    {.name = "BackButton", .parent = "SettingsWindow", .kind = K::Button, .rect = {410, 490, 330, 100},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 38, .textKey = "back"},
    {.name = "FpsText", .parent = "SettingsWindow", .kind = K::Label, .rect = {60, 660, 400, 60},
     .textColor = c::kMuted, .fontSize = 32, .align = engine::TextAlign::Left},
    {.name = "QualityLevelText", .parent = "SettingsWindow", .kind = K::Label, .rect = {480, 660, 260, 60},
     .textColor = c::kMuted, .fontSize = 32, .align = engine::TextAlign::Right},

    {.name = "QuitWindow", .fillParent = true, .background = kShade, .catchesPresses = true, .fade = true,
     .alpha = 0, .interactive = false, .sortOrder = 45},
    {.name = "QuitPanel", .parent = "QuitWindow", .rect = {560, 330, 800, 400}, .background = kWindow},
    {.name = "QuitQuestion", .parent = "QuitPanel", .kind = K::Label, .rect = {40, 40, 720, 160},
     .textColor = c::kText, .fontSize = 44, .textKey = "leaveQuestion"},
    {.name = "QuitConfirmButton", .parent = "QuitPanel", .kind = K::Button, .rect = {60, 250, 320, 100},
     .background = c::kAlert, .textColor = c::kText, .fontSize = 38, .textKey = "leaveConfirm"},
    {.name = "QuitCancelButton", .parent = "QuitPanel", .kind = K::Button, .rect = {420, 250, 320, 100},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 38, .textKey = "leaveCancel"},
};
#undef DV_TOGGLE
// clang-format on
}  // namespace

std::span<const Element> pauseMenuLayout() {
    return kPause;
}

}  // namespace dv::game::layout
