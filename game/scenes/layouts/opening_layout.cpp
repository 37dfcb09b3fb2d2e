// The login scene: logo, status line, on-screen log, nickname panel, the two notices and the
// covers that fade the scene in and out. Labels come from the "OpeningScene" text table.
#include "game/scenes/layouts/account_layouts.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using engine::TextAlign;
using K = Kind;
namespace c = palette;

// One element per row reads better than one field per line.
// clang-format off
const Element kOpening[] = {
    {.name = "Background", .fillParent = true, .background = c::kNight},

    // The logo above the nickname panel (which opens at y 250): the mark left of the title.
    {.name = "Logo", .rect = {560, 40, 800, 180}, .fade = true, .alpha = 0, .interactive = false},
    {.name = "LogoMark", .parent = "Logo", .rect = {0, 30, 120, 120}, .background = c::kAccent},
    {.name = "LogoTitle", .parent = "Logo", .kind = K::Label, .rect = {150, 10, 650, 160}, .textColor = c::kAccent,
     .fontSize = 120, .align = TextAlign::Left, .text = "DASHVALE"},

    {.name = "StatusText", .kind = K::Label, .rect = {160, 880, 1600, 90}, .textColor = c::kText, .fontSize = 34},
    // LoginManager's copy of the log, small along the bottom edge under the status line (the
    // front end shows its newest lines, one a line).
    {.name = "DebugText", .kind = K::Label, .rect = {20, 980, 1400, 90}, .textColor = c::kMuted, .fontSize = 17,
     .align = TextAlign::BottomLeft},
    // DebugLogger's copy: a developer console the front end shows on request.
    {.name = "DebugConsole", .kind = K::Label, .rect = {20, 200, 1880, 660}, .background = {0, 0, 0, 0.8f},
     .textColor = c::kText, .fontSize = 16, .align = TextAlign::TopLeft, .active = false, .sortOrder = 20},

    // The nickname panel of a new player.
    {.name = "UsernamePanel", .rect = {510, 250, 900, 520}, .background = c::kPanel, .catchesPresses = true,
     .fade = true, .alpha = 0, .interactive = false},
    {.name = "UsernameTitle", .parent = "UsernamePanel", .kind = K::Label, .rect = {40, 30, 820, 70},
     .textColor = c::kText, .fontSize = 48, .textKey = "nicknameTitle"},
    {.name = "UsernameRule", .parent = "UsernamePanel", .kind = K::Label, .rect = {40, 100, 820, 40},
     .textColor = c::kMuted, .fontSize = 26, .textKey = "nicknameRule"},
    {.name = "UsernameInputField", .parent = "UsernamePanel", .kind = K::InputField, .rect = {40, 160, 820, 90},
     .background = c::kField, .textColor = c::kInk, .fontSize = 40, .textKey = "nicknamePlaceholder"},
    {.name = "UsernameErrorText", .parent = "UsernamePanel", .kind = K::Label, .rect = {40, 265, 820, 90},
     .textColor = c::kWarn, .fontSize = 26, .textKey = "nicknameNotAllowed", .active = false},
    {.name = "UsernameTakenText", .parent = "UsernamePanel", .kind = K::Label, .rect = {40, 265, 820, 90},
     .textColor = c::kWarn, .fontSize = 26, .textKey = "nicknameTaken", .active = false},
    {.name = "UsernameChangeFailedText", .parent = "UsernamePanel", .kind = K::Label, .rect = {40, 265, 820, 90},
     .textColor = c::kWarn, .fontSize = 26, .textKey = "nicknameChangeFailed", .active = false},
    {.name = "UsernameConfirmButton", .parent = "UsernamePanel", .kind = K::Button, .rect = {300, 380, 300, 100},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "confirm"},

    // The old-version notice (the status line says what to do).
    {.name = "WrongVersionNotice", .rect = {460, 330, 1000, 260}, .background = c::kAlert, .catchesPresses = true,
     .active = false},
    {.name = "WrongVersionTitle", .parent = "WrongVersionNotice", .kind = K::Label, .rect = {40, 80, 920, 100},
     .textColor = c::kText, .fontSize = 52, .textKey = "wrongVersionTitle"},

    // The connection error notice, with the way back to the start.
    {.name = "ErrorPopup", .rect = {460, 300, 1000, 420}, .background = c::kAlert, .catchesPresses = true,
     .active = false},
    {.name = "ErrorTitle", .parent = "ErrorPopup", .kind = K::Label, .rect = {40, 30, 920, 80},
     .textColor = c::kText, .fontSize = 52, .textKey = "errorTitle"},
    {.name = "ErrorBody", .parent = "ErrorPopup", .kind = K::Label, .rect = {40, 120, 920, 140},
     .textColor = c::kText, .fontSize = 30, .textKey = "errorBody"},
    {.name = "RestartButton", .parent = "ErrorPopup", .kind = K::Button, .rect = {330, 290, 340, 100},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 38, .textKey = "retry"},

    // Covers: drawn over everything, never in the way of a press.
    {.name = "Fader", .fillParent = true, .background = c::kBlack, .fade = true, .alpha = 1, .interactive = false,
     .sortOrder = 10},
    {.name = "TutorialFader", .fillParent = true, .background = c::kBlack, .fade = true, .alpha = 0,
     .interactive = false, .sortOrder = 10},
};
// clang-format on
}  // namespace

std::span<const Element> openingSceneLayout() {
    return kOpening;
}

}  // namespace dv::game::layout
