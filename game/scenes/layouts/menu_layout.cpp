#include "game/scenes/layouts/menu_layouts.h"
#include "game/scenes/layouts/palette.h"

namespace dv::game::layout {

namespace {
using engine::TextAlign;
using K = Kind;
namespace c = palette;

// One element per row reads better than one field per line.
// clang-format off

// A pop-up page: a shade over the menu (its fade group; it takes the presses while shown), an
// accent frame round the panel's body, the title and the button that closes it.
#define DV_MENU_PANEL(shade, panel, x, y, w, h, titleKey, titleTable, close, closeTable, sort)                     \
    {.name = shade, .fillParent = true, .background = c::kShade, .catchesPresses = true, .fade = true,             \
     .alpha = 0, .interactive = false, .sortOrder = sort},                                                       \
    {.name = panel, .parent = shade, .rect = {x, y, w, h}, .background = c::kAccent, .catchesPresses = true},     \
    {.name = panel "Body", .parent = panel, .rect = {6, 6, (w) - 12, (h) - 12}, .background = c::kPanel},        \
    {.name = panel "Title", .parent = panel "Body", .kind = K::Label, .rect = {40, 30, (w) - 92, 80},            \
     .textColor = c::kText, .fontSize = 56, .textKey = titleKey, .table = titleTable},                           \
    {.name = close, .parent = panel "Body", .kind = K::Button, .rect = {((w) - 12) / 2 - 170, (h) - 142, 340, 100}, \
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "back", .table = closeTable}

// A page button of the main page's left column, with an accent stripe on its edge.
#define DV_PAGE_BUTTON(id, row, key)                                                                            \
    {.name = id, .parent = "MainFade", .kind = K::Button, .rect = {40, 190 + (row) * 112, 460, 96},             \
     .background = c::kPanel, .textColor = c::kText, .fontSize = 38, .textKey = key},                             \
    {.name = id "Stripe", .parent = id, .rect = {0, 0, 12, 96}, .background = c::kAccent}

// A settings row: its caption, and a button holding the "on" and "off" faces (one shown).
#define DV_SETTING_ROW(id, row, key)                                                                            \
    {.name = id "Caption", .parent = "SettingsPanelBody", .kind = K::Label, .rect = {80, 150 + (row) * 120, 420, 90}, \
     .textColor = c::kText, .fontSize = 44, .align = TextAlign::Left, .textKey = key, .table = "Settings"},      \
    {.name = id "Button", .parent = "SettingsPanelBody", .kind = K::Button, .rect = {560, 150 + (row) * 120, 340, 90}, \
     .background = c::kTrack},                                                                                   \
    {.name = id "On", .parent = id "Button", .kind = K::Label, .rect = {0, 0, 340, 90}, .background = c::kAccent, \
     .textColor = c::kInk, .fontSize = 40, .textKey = "on", .table = "Settings"},                                \
    {.name = id "Off", .parent = id "Button", .kind = K::Label, .rect = {0, 0, 340, 90}, .background = c::kTrack, \
     .textColor = c::kMuted, .fontSize = 40, .textKey = "off", .active = false, .table = "Settings"},            \
    {.name = id "OnIcon", .parent = id "On", .rect = {15, 15, 60, 60}, .sprite = "icon_" key "_on"},            \
    {.name = id "OffIcon", .parent = id "Off", .rect = {15, 15, 60, 60}, .sprite = "icon_" key "_off"}

// One face of the language button: the language's own name, the same in every language.
#define DV_LANGUAGE_FLAG(id, own)                                                                               \
    {.name = id, .parent = "LanguageButton", .kind = K::Label, .rect = {0, 0, 340, 90}, .textColor = c::kInk,   \
     .fontSize = 40, .text = own, .active = false}

// A button of the social pages' row.
#define DV_SOCIAL_BUTTON(id, column, label)                                                                     \
    {.name = id, .parent = "MainFade", .kind = K::Button, .rect = {40 + (column) * 117, 985, 110, 66},          \
     .background = c::kStage, .textColor = c::kText, .fontSize = 19, .text = label}

const Element kMenu[] = {
    // The main page, on its own night background: the store behind it stands on the 3D view.
    {.name = "MainFade", .fillParent = true, .fade = true, .alpha = 1},
    {.name = "Background", .parent = "MainFade", .fillParent = true, .background = c::kNight},
    {.name = "TopBar", .parent = "MainFade", .rect = {0, 0, 1920, 140}, .background = c::kPanel},
    {.name = "TopBarEdge", .parent = "TopBar", .rect = {0, 134, 1920, 6}, .background = c::kAccent},
    {.name = "DogtagFade", .parent = "TopBar", .rect = {30, 18, 96, 100}, .fade = true, .alpha = 1},
    {.name = "MainDogTagImage", .parent = "DogtagFade", .rect = {0, 0, 96, 100}, .background = c::kSilver},
    {.name = "MainPlayerName", .parent = "TopBar", .kind = K::Label, .rect = {150, 12, 620, 64},
     .textColor = c::kText, .fontSize = 46, .align = TextAlign::Left},
    {.name = "RankLabel", .parent = "TopBar", .kind = K::Label, .rect = {150, 80, 140, 44}, .textColor = c::kMuted,
     .fontSize = 30, .align = TextAlign::Left, .textKey = "rank"},
    {.name = "PlayerRankInfo", .parent = "TopBar", .kind = K::Label, .rect = {290, 78, 80, 48},
     .textColor = c::kAccent, .fontSize = 38},
    {.name = "RankBarBack", .parent = "TopBar", .rect = {380, 92, 380, 22}, .background = c::kTrack},
    {.name = "RankProgress", .parent = "TopBar", .rect = {380, 92, 380, 22}, .background = c::kAccent,
     .filledImage = true, .fill = 0},
    {.name = "SilverCoinIcon", .parent = "TopBar", .rect = {1290, 45, 50, 50}, .sprite = "icon_coin_silver"},
    {.name = "PlayerRegularCoin", .parent = "TopBar", .kind = K::Label, .rect = {1355, 35, 220, 70},
     .textColor = c::kText, .fontSize = 42, .align = TextAlign::Left, .text = "0"},
    {.name = "PremiumCoinIcon", .parent = "TopBar", .rect = {1600, 45, 50, 50}, .sprite = "icon_coin_premium"},
    {.name = "PlayerPremiumCoin", .parent = "TopBar", .kind = K::Label, .rect = {1665, 35, 220, 70},
     .textColor = c::kText, .fontSize = 42, .align = TextAlign::Left, .text = "0"},

    DV_PAGE_BUTTON("CustomizeButton", 0, "customize"),
    DV_PAGE_BUTTON("FriendsButton", 1, "friends"),
    DV_PAGE_BUTTON("TasksButton", 2, "tasks"),
    DV_PAGE_BUTTON("DailyRewardsButton", 3, "dailyRewards"),
    DV_PAGE_BUTTON("WatchEarnButton", 4, "watchEarn"),
    DV_PAGE_BUTTON("SettingsButton", 5, "settings"),

    // The runner's stage in the middle, under the title: a spotlight over a plain figure on the
    // floor (the store's display character takes its place when the store arrives).
    {.name = "MenuTitle", .parent = "MainFade", .kind = K::Label, .rect = {560, 165, 780, 150},
     .textColor = c::kAccent, .fontSize = 112, .text = "DASHVALE"},
    {.name = "RunnerStage", .parent = "MainFade", .rect = {600, 330, 700, 560}, .background = c::kStage},
    {.name = "StageLight", .parent = "RunnerStage", .rect = {170, 0, 360, 470}, .background = {1, 1, 1, 0.05f}},
    {.name = "RunnerHead", .parent = "RunnerStage", .rect = {305, 80, 90, 90}, .background = c::kSilver},
    {.name = "RunnerBody", .parent = "RunnerStage", .rect = {280, 180, 140, 170}, .background = c::kAccent},
    {.name = "RunnerLegLeft", .parent = "RunnerStage", .rect = {285, 355, 55, 115}, .background = c::kMuted},
    {.name = "RunnerLegRight", .parent = "RunnerStage", .rect = {360, 355, 55, 115}, .background = c::kMuted},
    {.name = "StageFloor", .parent = "RunnerStage", .rect = {0, 470, 700, 90}, .background = c::kTrack},
    {.name = "StageFloorEdge", .parent = "RunnerStage", .rect = {0, 470, 700, 6}, .background = c::kAccent},

    // Play, and the search under way: its caption and timer over the button.
    {.name = "WaitingPlayerText", .parent = "MainFade", .kind = K::Label, .rect = {1380, 690, 500, 50},
     .textColor = c::kText, .fontSize = 30, .textKey = "searching", .active = false},
    {.name = "WaitingTimer", .parent = "MainFade", .kind = K::Label, .rect = {1380, 745, 500, 70},
     .textColor = c::kAccent, .fontSize = 56, .text = "00:00", .active = false},
    {.name = "PlayButton", .parent = "MainFade", .kind = K::Button, .rect = {1380, 830, 500, 180},
     .background = c::kAccent},
    {.name = "PlayText", .parent = "PlayButton", .kind = K::Label, .rect = {0, 0, 500, 180}, .textColor = c::kInk,
     .fontSize = 84, .textKey = "play"},
    {.name = "CancelSearch", .parent = "PlayButton", .kind = K::Label, .rect = {0, 0, 500, 180},
     .background = c::kAlert, .textColor = c::kText, .fontSize = 64, .textKey = "cancelSearch", .active = false},

    // The studio's pages.
    {.name = "FollowUsLabel", .parent = "MainFade", .kind = K::Label, .rect = {40, 930, 460, 48},
     .textColor = c::kMuted, .fontSize = 30, .align = TextAlign::Left, .textKey = "followUs"},
    DV_SOCIAL_BUTTON("DiscordButton", 0, "Discord"),
    DV_SOCIAL_BUTTON("FacebookButton", 1, "Facebook"),
    DV_SOCIAL_BUTTON("TwitterButton", 2, "Twitter"),
    DV_SOCIAL_BUTTON("InstagramButton", 3, "Instagram"),

    // The countdown chest right of the stage: its title, the chest itself (the button, showing
    // the open or the closed chest), the groove and fill of its interval, the label under it.
    {.name = "ChestPanel", .parent = "MainFade", .rect = {1400, 190, 460, 440}, .background = c::kPanel},
    {.name = "ChestPanelStripe", .parent = "ChestPanel", .rect = {0, 0, 460, 8}, .background = c::kAccent},
    {.name = "ChestTitle", .parent = "ChestPanel", .kind = K::Label, .rect = {20, 24, 420, 52},
     .textColor = c::kText, .fontSize = 36, .textKey = "dailyChest"},
    {.name = "ChestButton", .parent = "ChestPanel", .kind = K::Button, .rect = {130, 90, 200, 190},
     .background = c::kStage},
    {.name = "ChestFillBack", .parent = "ChestPanel", .rect = {40, 306, 380, 24}, .background = c::kTrack},
    // The fill is the interval's time left: empty while the chest can be claimed.
    {.name = "ChestFill", .parent = "ChestPanel", .rect = {40, 306, 380, 24}, .background = c::kCoin,
     .filledImage = true, .fill = 0},
    {.name = "ChestLabel", .parent = "ChestPanel", .kind = K::Label, .rect = {20, 350, 420, 60},
     .textColor = c::kCoin, .fontSize = 34},

    // The store's page over the 3D view, where the model on show stands right of the lists: no
    // shade, the page's own panels carry their backgrounds (built by the store, game/scenes
    // store_page.cpp); the close button sits under the section tabs, below the purchase pop-up.
    {.name = "CustomizeFade", .fillParent = true, .fade = true, .alpha = 0, .interactive = false, .sortOrder = 5},
    {.name = "CustomizeCloseButton", .parent = "CustomizeFade", .kind = K::Button, .rect = {60, 600, 300, 90},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "back", .table = "StoreLabels"},
    {.name = "CustomizePage", .parent = "CustomizeFade", .fillParent = true},

    // Pop-up pages whose contents come with their features.
    DV_MENU_PANEL("FriendsFade", "FriendsPanel", 460, 140, 1000, 800, "friendsTitle", "Social", "FriendsCloseButton",
                  "Settings", 10),
    DV_MENU_PANEL("TasksFade", "TasksPanel", 460, 140, 1000, 800, "title", "DailyTasks", "TasksCloseButton",
                  "Settings", 10),
    DV_MENU_PANEL("DailyRewardsFade", "DailyRewardsPanel", 460, 140, 1000, 800, "title", "DailyRewards",
                  "DailyRewardsCloseButton", "Settings", 10),
    DV_MENU_PANEL("WatchRewardFade", "WatchRewardPanel", 460, 140, 1000, 800, "title", "WatchRewards",
                  "WatchRewardCloseButton", "Settings", 10),

    // The settings panel: music, sound, vibration and the language button.
    DV_MENU_PANEL("SettingsFade", "SettingsPanel", 460, 140, 1000, 800, "title", "Settings", "BackSettingsButton",
                  "Settings", 12),
    DV_SETTING_ROW("Music", 0, "music"),
    DV_SETTING_ROW("Sound", 1, "sound"),
    DV_SETTING_ROW("Vibration", 2, "vibration"),
    {.name = "LanguageCaption", .parent = "SettingsPanelBody", .kind = K::Label, .rect = {80, 510, 420, 90},
     .textColor = c::kText, .fontSize = 44, .align = TextAlign::Left, .textKey = "language", .table = "Settings"},
    {.name = "LanguageButton", .parent = "SettingsPanelBody", .kind = K::Button, .rect = {560, 510, 340, 90},
     .background = c::kSilver},
    DV_LANGUAGE_FLAG("LanguageTR", "Türkçe"),
    DV_LANGUAGE_FLAG("LanguageENG", "English"),
    DV_LANGUAGE_FLAG("LanguageFR", "Français"),
    DV_LANGUAGE_FLAG("LanguageDE", "Deutsch"),
    DV_LANGUAGE_FLAG("LanguageITA", "Italiano"),
    DV_LANGUAGE_FLAG("LanguageSPA", "Español"),
    DV_LANGUAGE_FLAG("LanguagePOR", "Português"),

    // The quit dialog (the back key on the main page).
    {.name = "QuitFade", .fillParent = true, .background = c::kShade, .catchesPresses = true, .fade = true,
     .alpha = 0, .interactive = false, .sortOrder = 15},
    {.name = "QuitPanel", .parent = "QuitFade", .rect = {560, 330, 800, 420}, .background = c::kAccent,
     .catchesPresses = true},
    {.name = "QuitPanelBody", .parent = "QuitPanel", .rect = {6, 6, 788, 408}, .background = c::kPanel},
    {.name = "QuitQuestion", .parent = "QuitPanelBody", .kind = K::Label, .rect = {40, 40, 708, 160},
     .textColor = c::kText, .fontSize = 46, .textKey = "quitQuestion"},
    {.name = "QuitConfirmButton", .parent = "QuitPanelBody", .kind = K::Button, .rect = {60, 250, 300, 100},
     .background = c::kAlert, .textColor = c::kText, .fontSize = 40, .textKey = "quitConfirm"},
    {.name = "QuitReturnButton", .parent = "QuitPanelBody", .kind = K::Button, .rect = {428, 250, 300, 100},
     .background = c::kAccent, .textColor = c::kInk, .fontSize = 40, .textKey = "quitReturn"},

    // Covers: the loading cover of a search, and the black the scene opens under.
    {.name = "LoadingFade", .fillParent = true, .background = c::kBlack, .fade = true, .alpha = 0,
     .interactive = false, .sortOrder = 40},
    {.name = "LoadingCoverText", .parent = "LoadingFade", .kind = K::Label, .rect = {560, 460, 800, 110},
     .textColor = c::kText, .fontSize = 64, .textKey = "loading", .table = "LoadingScene"},
    {.name = "FadeObj", .fillParent = true, .background = c::kBlack, .fade = true, .alpha = 1, .interactive = false,
     .sortOrder = 50},
};
#undef DV_MENU_PANEL
#undef DV_PAGE_BUTTON
#undef DV_SETTING_ROW
#undef DV_LANGUAGE_FLAG
#undef DV_SOCIAL_BUTTON
// clang-format on
}  // namespace

std::span<const Element> menuSceneLayout() {
    return kMenu;
}

}  // namespace dv::game::layout
