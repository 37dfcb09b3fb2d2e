#include "game/scenes/layouts/tutorial_layout.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using K = Kind;
namespace c = palette;

constexpr engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.6f};
constexpr engine::Color kCard{0.12f, 0.14f, 0.22f, 0.94f};
constexpr engine::Color kPrompt{0.08f, 0.09f, 0.15f, 0.88f};

// One element per row reads better than one field per line.
// clang-format off

// A card: a panel in the middle of the screen with its title and a line or two under it. Hidden
// (transparent, letting presses through) until the tutorial fades it in.
#define DV_CARD(id, title, body)                                                                              \
    {.name = id, .parent = "TutorialCanvas", .rect = {410, 250, 1100, 440}, .background = kCard,             \
     .fade = true, .alpha = 0, .interactive = false},                                                           \
    {.name = id "Title", .parent = id, .kind = K::Label, .rect = {50, 40, 1000, 100},                      \
     .textColor = c::kAccent, .fontSize = 64, .textKey = title},                                               \
    {.name = id "Body", .parent = id, .kind = K::Label, .rect = {50, 160, 1000, 240},                      \
     .textColor = c::kText, .fontSize = 40, .textKey = body}

// A prompt: one line saying what to do, low on the screen, clear of the HUD's skill buttons.
#define DV_PROMPT(id, key)                                                                                    \
    {.name = id, .parent = "TutorialCanvas", .rect = {260, 800, 1100, 130}, .background = kPrompt,           \
     .fade = true, .alpha = 0, .interactive = false},                                                           \
    {.name = id "Text", .parent = id, .kind = K::Label, .rect = {30, 15, 1040, 100},                       \
     .textColor = c::kText, .fontSize = 48, .textKey = key}

const Element kTutorial[] = {
    // Behind a prompt: darkens the street, under the HUD (which stays bright and pressable).
    {.name = "blackBGObj", .fillParent = true, .background = kBackdrop, .fade = true, .alpha = 0,
     .interactive = false, .sortOrder = -1},

    // Over the HUD, under the match's black fade.
    {.name = "TutorialCanvas", .fillParent = true, .sortOrder = 40},
    DV_CARD("welcomeObj", "welcomeTitle", "welcomeBody"),
    DV_CARD("goalObj", "goalTitle", "goalBody"),
    DV_CARD("enemiesObj", "enemiesTitle", "enemiesBody"),
    DV_CARD("bossInfObj", "bossInfoTitle", "bossInfo"),
    DV_CARD("trainingEndingPopup", "trainingEndingTitle", "trainingEnding"),

    DV_PROMPT("upObj", "up"),
    DV_PROMPT("downObj", "down"),
    DV_PROMPT("rightObj", "right"),
    DV_PROMPT("tapObj", "tap"),
    DV_PROMPT("ultTapObj", "ultTap"),
    DV_PROMPT("ultTargetTapObj", "ultTargetTap"),
    DV_PROMPT("defTapObj", "defTap"),
    // The left prompt has a second line, shown instead at the wall-run marker.
    DV_PROMPT("leftObj", "left"),
    {.name = "leftObjWallRunText", .parent = "leftObj", .kind = K::Label, .rect = {30, 15, 1040, 100},
     .textColor = c::kText, .fontSize = 48, .textKey = "wallRun", .active = false},

    // Tap to continue: the whole screen takes the tap while it shows (a card or the boss card).
    {.name = "proceedTouch", .parent = "TutorialCanvas", .kind = K::Button, .fillParent = true,
     .active = false},
    {.name = "proceedHint", .parent = "proceedTouch", .kind = K::Label, .rect = {660, 715, 600, 70},
     .background = kPrompt, .textColor = c::kText, .fontSize = 36, .textKey = "tapToContinue"},

};
#undef DV_CARD
#undef DV_PROMPT
// clang-format on
}  // namespace

std::span<const Element> tutorialLayout() {
    return kTutorial;
}

}  // namespace dv::game::layout
