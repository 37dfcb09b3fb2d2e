/*
 * Holds the element tables for the race scene, its HUD and its results, and hands each out as a
 * read-only span. A table is flat: an element names its parent, and its rectangle is measured from
 * that parent's corner. Groups that repeat per player or place come from macros that paste the
 * number into the names, so "IntroName" with 2 becomes "IntroName2". The tables set just the
 * starting state; what begins inactive, transparent or at fill 0 waits for other code to show it,
 * and that code depends on these names.
 */
#include "game/scenes/layouts/match_layouts.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using K = Kind;
namespace c = palette;

// The translucent backing behind captions and panels, at 55% opacity so that the race stays
// visible through it. It is used in the scene, results and HUD tables alike, so a new value
// changes all three.
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.55f};
// Fills the dog tags of both the intro columns and the podium, which keeps a player's tag the same
// colour before and after the race.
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

// The full-screen covers are layered by sort order: BlackFade 50, GameplayLoadingFade 55,
// CameraFade 60, DisconnectOverlay 70, so the disconnect screen lies over all the fades.
// CameraFade alone starts at alpha 1, so the scene opens black until it is faded out; the other
// three start transparent. The intro columns are 520 wide with gaps of 90: they start at 90, 700
// and 1310, and the last ends at 1830. PlayerCount and DebugButton start inactive, so the waiting
// screen first shows just its status line.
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
    // The loading cover of leaving the race (the tutorial's end, the pause menu's quit).
    {.name = "GameplayLoadingFade", .fillParent = true, .background = c::kBlack, .fade = true, .alpha = 0,
     .interactive = false, .sortOrder = 55},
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

// One podium place where the final camera shows it: the dog tag over the nickname above the
// runner's head (both shown once the place is taken), and the place's number on the front of
// its block.
#define DV_PODIUM_PLACE(n, x, nameY, numberY, numberSize)                                                       \
    {.name = "PlayerDogtag" #n, .parent = "finishCanvas", .rect = {x - 28, nameY - 84, 56, 76},                \
     .background = kDogtag, .active = false},                                                                  \
    {.name = "PlayerNameplate" #n, .parent = "finishCanvas", .kind = K::Label, .rect = {x - 200, nameY, 400, 58}, \
     .background = kShade, .textColor = c::kText, .fontSize = 36, .active = false},                            \
    {.name = "PodiumPlace" #n, .parent = "finishCanvas", .kind = K::Label,                                    \
     .rect = {x - 90, numberY, 180, numberSize * 1.2f}, .textColor = c::kInk, .fontSize = numberSize,          \
     .textKey = "place" #n}

// The podium macro derives its rectangles from the place's centre x. Place 2 has x = 522: its
// nameplate runs from 322 to 722, its tag starts at 494 and ends at 238, 8 above the name at 246,
// and its number is 50 × 1.2 = 60 high. Arguments are pasted in without parentheses, so pass plain
// numbers. The rank panel ends at 780 + 64 = 844, 16 above the earnings. The rank bar is a track
// with a fill of the same rectangle over it, so the two must be moved together.
const Element kResults[] = {
    {.name = "finishCanvas", .fillParent = true, .active = false},
    {.name = "ResultsTitle", .parent = "finishCanvas", .kind = K::Label, .rect = {60, 36, 820, 90},
     .textColor = c::kText, .fontSize = 60, .align = engine::TextAlign::Left, .textKey = "title"},
    DV_PODIUM_PLACE(1, 960, 190, 660, 60),
    DV_PODIUM_PLACE(2, 522, 246, 694, 50),
    DV_PODIUM_PLACE(3, 1396, 300, 726, 40),

    // What the race earned, bottom left.
    {.name = "EarnedPanel", .parent = "finishCanvas", .rect = {60, 860, 760, 170}, .background = kShade},
    {.name = "ExperienceCaption", .parent = "EarnedPanel", .kind = K::Label, .rect = {30, 14, 330, 44},
     .textColor = c::kMuted, .fontSize = 32, .align = engine::TextAlign::Left, .textKey = "experience"},
    {.name = "earnedExperience", .parent = "EarnedPanel", .kind = K::Label, .rect = {30, 62, 330, 90},
     .textColor = c::kAccent, .fontSize = 64, .align = engine::TextAlign::Left},
    {.name = "CoinsCaption", .parent = "EarnedPanel", .kind = K::Label, .rect = {400, 14, 330, 44},
     .textColor = c::kMuted, .fontSize = 32, .align = engine::TextAlign::Left, .textKey = "coins"},
    {.name = "earnedCoin", .parent = "EarnedPanel", .kind = K::Label, .rect = {400, 62, 330, 90},
     .textColor = c::kCoin, .fontSize = 64, .align = engine::TextAlign::Left},

    // The rank after the race and the way to the next, over what it earned.
    {.name = "ResultRankPanel", .parent = "finishCanvas", .rect = {60, 780, 760, 64}, .background = kShade},
    {.name = "ResultRankLabel", .parent = "ResultRankPanel", .kind = K::Label, .rect = {30, 10, 150, 44},
     .textColor = c::kMuted, .fontSize = 30, .align = engine::TextAlign::Left, .textKey = "rank"},
    {.name = "ResultRank", .parent = "ResultRankPanel", .kind = K::Label, .rect = {180, 6, 90, 52},
     .textColor = c::kAccent, .fontSize = 40, .align = engine::TextAlign::Left},
    {.name = "ResultRankBarBack", .parent = "ResultRankPanel", .rect = {290, 24, 440, 18}, .background = c::kTrack},
    {.name = "ResultRankProgress", .parent = "ResultRankPanel", .rect = {290, 24, 440, 18}, .background = c::kAccent,
     .filledImage = true, .fill = 0},

    // The two ways out, bottom right, with the waiting timer of a new search over them.
    {.name = "WaitingPlayerText", .parent = "finishCanvas", .kind = K::Label, .rect = {1000, 812, 600, 60},
     .textColor = c::kText, .fontSize = 34, .align = engine::TextAlign::Left, .textKey = "waitingPlayerText",
     .active = false},
    {.name = "WaitingTimer", .parent = "finishCanvas", .kind = K::Label, .rect = {1620, 806, 240, 72},
     .textColor = c::kAccent, .fontSize = 52, .align = engine::TextAlign::Right, .active = false},
    {.name = "MenuButton", .parent = "finishCanvas", .kind = K::Button, .rect = {1000, 900, 420, 120},
     .background = c::kPanel, .textColor = c::kText, .fontSize = 40, .textKey = "mainMenu"},
    {.name = "SearchAgainButton", .parent = "finishCanvas", .kind = K::Button, .rect = {1460, 900, 400, 120},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "playAgain"},

    {.name = "LevelUpPopUp", .parent = "finishCanvas", .rect = {560, 260, 800, 420}, .background = c::kPanel,
     .catchesPresses = true, .fade = true, .alpha = 0, .interactive = false},
    {.name = "newRankPopUp", .parent = "LevelUpPopUp", .kind = K::Label, .rect = {40, 30, 720, 80},
     .textColor = c::kText, .fontSize = 52, .textKey = "levelUpTitle"},
    {.name = "newRank", .parent = "LevelUpPopUp", .kind = K::Label, .rect = {40, 115, 720, 110},
     .textColor = c::kAccent, .fontSize = 96},
    {.name = "LevelUpBody", .parent = "LevelUpPopUp", .kind = K::Label, .rect = {40, 230, 720, 60},
     .textColor = c::kMuted, .fontSize = 32, .textKey = "levelUpBody"},
    {.name = "LevelUpCloseButton", .parent = "LevelUpPopUp", .kind = K::Button, .rect = {260, 310, 280, 86},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "levelUpClose"},
};
#undef DV_PODIUM_PLACE

// The in-match HUD's colours.
constexpr engine::Color kSkill{0.20f, 0.36f, 0.70f, 1.0f};
// Belongs to the shield's button alone, and sets it apart from the common skill slots and from the
// ultimate, which has the accent colour.
constexpr engine::Color kShield{0.25f, 0.62f, 0.55f, 1.0f};
// Partly transparent because it lies around the ultimate's button: the element is 180 wide on a
// button of 160 and starts at -10, which leaves a rim of 10 on each side.
constexpr engine::Color kGlow{1.0f, 0.85f, 0.35f, 0.6f};
// Used for the boss's health meter, whose element is a filled image and can therefore be shortened
// by changing its fill instead of its rectangle.
constexpr engine::Color kHealth{0.80f, 0.16f, 0.18f, 1.0f};
// Shared by the elements that carry a picture: the tracker's icons, the target plates, the
// ultimate's sprite and the images of both banners. Changing it for one of them changes them all.
constexpr engine::Color kIcon{0.85f, 0.86f, 0.90f, 1.0f};

// One marker of the progress tracker per place: the bar spans the course, the icon moves along it.
#define DV_TRACKER(n, y)                                                                                        \
    {.name = "Tracker" #n, .parent = "TrackerBar", .rect = {0, y, 900, 20}, .active = false},                  \
    {.name = "TrackImage" #n, .parent = "Tracker" #n, .rect = {0, -10, 40, 40}, .background = kIcon}

// One plate of the ultimate's target menu: the target's name and character icon.
#define DV_TARGET(n, y)                                                                                         \
    {.name = "TargetButton" #n, .parent = "TargetMenu", .kind = K::Button, .rect = {20, y, 480, 140},          \
     .background = c::kPanel, .textColor = c::kText, .fontSize = 40, .align = engine::TextAlign::Right},       \
    {.name = "TargetIcon" #n, .parent = "TargetButton" #n, .rect = {10, 10, 120, 120}, .background = kIcon}

// The tracker's three strips are 20 high and start at 10, 30 and 50, so they end at the bar's
// height of 70. Their 40 high icons start at -10, which centres them on the strip and makes
// neighbours overlap. The target plates are 140 high at 20, 180 and 340, so the last ends at 480
// inside the menu's 490. The glow stands before the ultimate's sprite, and the countdown after it,
// so that the glow lies behind and the number in front. The target menu and both banners are
// closed by alpha 0 together with no input; opening one has to change both.
const Element kHud[] = {
    {.name = "gameplayCanvas", .fillParent = true},

    // Opens the pause menu.
    {.name = "PauseButton", .parent = "gameplayCanvas", .kind = K::Button, .rect = {30, 30, 110, 110},
     .background = kShade, .textColor = c::kText, .fontSize = 48, .text = "II"},

    {.name = "TrackerBar", .parent = "gameplayCanvas", .rect = {510, 30, 900, 70}, .background = kShade},
    DV_TRACKER(1, 10),
    DV_TRACKER(2, 30),
    DV_TRACKER(3, 50),

    {.name = "BossUIMaster", .parent = "gameplayCanvas", .rect = {660, 120, 600, 90}, .background = kShade,
     .active = false},
    {.name = "BossHealthDescription", .parent = "BossUIMaster", .kind = K::Label, .rect = {10, 0, 580, 40},
     .textColor = c::kText, .fontSize = 28},
    {.name = "BossHealthMeter", .parent = "BossUIMaster", .rect = {10, 45, 580, 35}, .background = kHealth,
     .filledImage = true},

    // The common skill's two slots and its name.
    {.name = "CommonSkillUI1", .parent = "gameplayCanvas", .kind = K::Button, .rect = {1560, 860, 180, 180},
     .background = kSkill},
    {.name = "CommonSkillUI2", .parent = "gameplayCanvas", .kind = K::Button, .rect = {1420, 930, 110, 110},
     .background = kSkill},
    {.name = "SkillDescription", .parent = "gameplayCanvas", .kind = K::Label, .rect = {1160, 1040, 600, 36},
     .textColor = c::kText, .fontSize = 28, .align = engine::TextAlign::Right},

    // The ultimate: its glow, the character's icon, the cooldown; the caption below.
    {.name = "UltimateButton", .parent = "gameplayCanvas", .kind = K::Button, .rect = {1740, 620, 160, 160},
     .background = c::kAccent},
    {.name = "UltimateButtonEffect", .parent = "UltimateButton", .rect = {-10, -10, 180, 180}, .background = kGlow},
    {.name = "UltimateSkillSprite", .parent = "UltimateButton", .rect = {20, 20, 120, 120}, .background = kIcon},
    {.name = "SpecialCountdown", .parent = "UltimateButton", .kind = K::Label, .rect = {0, 0, 160, 160},
     .textColor = c::kText, .fontSize = 64},
    {.name = "UltimateDescription", .parent = "gameplayCanvas", .kind = K::Label, .rect = {1660, 785, 260, 36},
     .textColor = c::kText, .fontSize = 26},

    // The shield.
    {.name = "DefenceButton", .parent = "gameplayCanvas", .kind = K::Button, .rect = {1740, 400, 160, 160},
     .background = kShield},
    {.name = "DefenceCountdown", .parent = "DefenceButton", .kind = K::Label, .rect = {0, 0, 160, 160},
     .textColor = c::kText, .fontSize = 64},
    {.name = "DefenceDescription", .parent = "gameplayCanvas", .kind = K::Label, .rect = {1660, 565, 260, 36},
     .textColor = c::kText, .fontSize = 26},

    // The ultimate's target menu: closed until the ultimate button opens it.
    {.name = "TargetMenu", .parent = "gameplayCanvas", .rect = {1200, 300, 520, 490}, .background = kShade,
     .fade = true, .alpha = 0, .interactive = false},
    DV_TARGET(1, 20),
    DV_TARGET(2, 180),
    DV_TARGET(3, 340),

    // The combat messages' banners: what happened and who (the action banner), a skill picked up
    // or a full inventory (the skill banner). Closed until a message opens them.
    {.name = "ActionBanner", .parent = "gameplayCanvas", .rect = {560, 230, 800, 130}, .background = kShade,
     .fade = true, .alpha = 0, .interactive = false},
    {.name = "ActionCharacterImage", .parent = "ActionBanner", .rect = {10, 10, 110, 110}, .background = kIcon},
    {.name = "ActionPlayerText", .parent = "ActionBanner", .kind = K::Label, .rect = {135, 10, 530, 50},
     .textColor = c::kAccent, .fontSize = 36},
    {.name = "ActionText", .parent = "ActionBanner", .kind = K::Label, .rect = {135, 65, 530, 55},
     .textColor = c::kText, .fontSize = 32},
    {.name = "ActionSkillImage", .parent = "ActionBanner", .rect = {680, 10, 110, 110}, .background = kIcon},
    {.name = "SkillBanner", .parent = "gameplayCanvas", .rect = {1160, 700, 540, 120}, .background = kShade,
     .fade = true, .alpha = 0, .interactive = false},
    {.name = "SkillIconImage", .parent = "SkillBanner", .rect = {10, 10, 100, 100}, .background = kIcon},
    {.name = "SkillText", .parent = "SkillBanner", .kind = K::Label, .rect = {125, 10, 400, 50},
     .textColor = c::kAccent, .fontSize = 34},
    {.name = "SkillAltText", .parent = "SkillBanner", .kind = K::Label, .rect = {125, 62, 400, 48},
     .textColor = c::kText, .fontSize = 28},
};
#undef DV_TRACKER
#undef DV_TARGET
// clang-format on
}  // namespace

// The span covers a constant table that lives as long as the program, so callers may keep it. Its
// length follows the table, and a new row needs no change here.
std::span<const Element> matchSceneLayout() {
    return kMatch;
}

// Kept apart from the scene's table so that the HUD can be built on its own, after the scene. Its
// root is "gameplayCanvas", and the other elements reach it through their parents.
std::span<const Element> hudLayout() {
    return kHud;
}

// Everything here hangs below "finishCanvas", which starts inactive, so the whole screen can be
// laid out early and shown by activating that one element.
std::span<const Element> resultsLayout() {
    return kResults;
}

}  // namespace dv::game::layout
