/*
 * Holds the store page as constant data, with no logic of its own: a table of rows for
 * buildLayout() to turn into objects. The rows form one tree through their parent names; StorePage
 * names no parent, so the whole page lands under the root the builder is given. DV_STORE_TAB
 * expands to the five rows of one section tab, gluing the section's name onto each row name, so
 * "Skin" yields "SkinTab" and "SkinTabOn". Parts that apply only in some states are built with the
 * rest and start hidden, mostly through fade groups at alpha 0, so they can be looked up before
 * they are first shown.
 */
#include "game/scenes/layouts/palette.h"
#include "game/scenes/layouts/store_layouts.h"

namespace dv::game::layout {

namespace {
using K = Kind;
namespace c = palette;

// Lighter than the palette's colour of the same name (0.45 against 0.6 alpha); the two don't clash
// because the palette is reached through c::. It backs the coin bar, the skin list, the
// description and the purchase cover, so a change shows in all four.
constexpr engine::Color kShade{0.0f, 0.0f, 0.0f, 0.45f};
// Equal to the palette's silver but a separate constant, so a change there doesn't reach this
// page. It fills the regular-coin buy button and the dog-tag plate.
constexpr engine::Color kSilver{0.78f, 0.80f, 0.86f, 1.0f};
// Background of the premium buy button. Its caption and price are drawn in the dark c::kInk, so it
// has to stay a light colour.
constexpr engine::Color kGold{0.96f, 0.78f, 0.26f, 1.0f};
// Sets the equip button apart from the equipped one, which has the same rectangle but the plain
// panel colour and muted text.
constexpr engine::Color kEquip{0.25f, 0.62f, 0.40f, 1.0f};
// Same numbers as c::kAccent. The on and off images share one rectangle and both are opaque, so
// only one of them can be seen at a time.
constexpr engine::Color kTabOn{0.98f, 0.55f, 0.15f, 1.0f};
// Its alpha must stay above 0: a plain panel row with neither a visible background nor a sprite
// gets no Image component from buildLayout().
constexpr engine::Color kTabOff{0.20f, 0.23f, 0.33f, 1.0f};

// One element per row reads better than one field per line.
// clang-format off

// A section tab: its button, with the "on" and "off" images under the caption.
#define DV_STORE_TAB(tab, y, key)                                                                              \
    {.name = tab "Tab", .parent = "TabBar", .kind = K::Button, .rect = {0, y, 300, 90}, .background = kNone}, \
    {.name = tab "TabOn", .parent = tab "Tab", .rect = {0, 0, 300, 90}, .background = kTabOn},               \
    {.name = tab "TabOff", .parent = tab "Tab", .rect = {0, 0, 300, 90}, .background = kTabOff},             \
    {.name = tab "TabLabel", .parent = tab "Tab", .kind = K::Label, .rect = {40, 0, 260, 90},                \
     .textColor = c::kText, .fontSize = 34, .textKey = key},                                                \
    {.name = tab "TabIcon", .parent = tab "Tab", .rect = {8, 30, 30, 30}, .sprite = kTabIconUnselected}

// A parent's row must come before its children's, because the builder looks the parent up among
// the objects already made. Rectangles are relative to the parent: playerRegularCoin at x 80 in
// CoinBar at x 1300 sits at 1380 on the page. Names are exact lookup keys, so spellings such as
// "characterScroolViewSpawn" must match what callers ask for. The action buttons overlap on
// purpose: the buy buttons span x 1300-1580 and 1600-1880, equip 1450-1730, so each starts
// transparent and non-interactive. Labels without a textKey, such as the coin counts, start empty
// and get no TranslationTool.
const Element kStore[] = {
    {.name = "StorePage", .fillParent = true},
    {.name = "StoreTitle", .parent = "StorePage", .kind = K::Label, .rect = {60, 30, 600, 80},
     .textColor = c::kText, .fontSize = 56, .align = engine::TextAlign::Left, .textKey = "title"},

    // The coin counts, top right.
    {.name = "CoinBar", .parent = "StorePage", .rect = {1300, 30, 580, 80}, .background = kShade},
    {.name = "SilverCoinIcon", .parent = "CoinBar", .rect = {15, 12, 56, 56}, .sprite = "icon_coin_silver"},
    {.name = "playerRegularCoin", .parent = "CoinBar", .kind = K::Label, .rect = {80, 0, 200, 80},
     .textColor = c::kText, .fontSize = 40, .align = engine::TextAlign::Left},
    {.name = "PremiumCoinIcon", .parent = "CoinBar", .rect = {300, 12, 56, 56}, .sprite = "icon_coin_premium"},
    {.name = "playerPremiumCoin", .parent = "CoinBar", .kind = K::Label, .rect = {365, 0, 200, 80},
     .textColor = c::kText, .fontSize = 40, .align = engine::TextAlign::Left},

    // The section tabs down the left side.
    {.name = "TabBar", .parent = "StorePage", .rect = {60, 140, 300, 420}},
    DV_STORE_TAB("Character", 0, "tabCharacters"),
    DV_STORE_TAB("Skin", 105, "tabSkins"),
    DV_STORE_TAB("Animation", 210, "tabAnimations"),
    DV_STORE_TAB("Dogtag", 315, "tabDogTags"),

    // The lists: characters, a character's skins (the skin-selection panel), and the general list
    // of the skin section's characters and the dog tags.
    {.name = "CharacterPage", .parent = "StorePage", .rect = {400, 140, 700, 760}, .fade = true},
    {.name = "characterScroolViewSpawn", .parent = "CharacterPage", .rect = {0, 0, 700, 500}},
    {.name = "SkinSelection", .parent = "StorePage", .rect = {400, 660, 700, 240}, .background = kShade,
     .fade = true, .alpha = 0},
    {.name = "skinScroolViewSpawn", .parent = "SkinSelection", .rect = {10, 10, 680, 220}},
    {.name = "DogtagPage", .parent = "StorePage", .rect = {400, 140, 700, 760}, .fade = true, .alpha = 0,
     .interactive = false},
    {.name = "ScroolViewSpawn", .parent = "StorePage", .rect = {400, 140, 700, 500}},

    // The item on show: its title and description, and the dog-tag preview with the nickname.
    {.name = "DescriptionPanel", .parent = "StorePage", .rect = {1300, 620, 580, 200}, .background = kShade,
     .fade = true, .alpha = 0, .interactive = false},
    {.name = "titleDescription", .parent = "DescriptionPanel", .kind = K::Label, .rect = {20, 10, 540, 60},
     .textColor = c::kAccent, .fontSize = 40, .align = engine::TextAlign::Left},
    {.name = "description", .parent = "DescriptionPanel", .kind = K::Label, .rect = {20, 75, 540, 115},
     .textColor = c::kText, .fontSize = 30, .align = engine::TextAlign::TopLeft},
    {.name = "DogtagPreview", .parent = "StorePage", .rect = {1420, 160, 340, 420}, .fade = true, .alpha = 0,
     .interactive = false},
    {.name = "dogtagBGImage", .parent = "DogtagPreview", .rect = {70, 0, 200, 280}, .background = kSilver},
    {.name = "playerName", .parent = "DogtagPreview", .kind = K::Label, .rect = {0, 300, 340, 70},
     .textColor = c::kText, .fontSize = 40},

    // The buttons of the selected item, all at one place; SetPrices shows the ones that apply.
    {.name = "buyRegularButton", .parent = "StorePage", .kind = K::Button, .rect = {1300, 850, 280, 110},
     .background = kSilver, .textColor = c::kInk, .fontSize = 30, .align = engine::TextAlign::Top, .textKey = "buy",
     .fade = true, .alpha = 0, .interactive = false},
    {.name = "normalCoin", .parent = "buyRegularButton", .kind = K::Label, .rect = {0, 45, 280, 60},
     .textColor = c::kInk, .fontSize = 40},
    {.name = "buyPremiumButton", .parent = "StorePage", .kind = K::Button, .rect = {1600, 850, 280, 110},
     .background = kGold, .textColor = c::kInk, .fontSize = 30, .align = engine::TextAlign::Top, .textKey = "buy",
     .fade = true, .alpha = 0, .interactive = false},
    {.name = "premiumCoin", .parent = "buyPremiumButton", .kind = K::Label, .rect = {0, 45, 280, 60},
     .textColor = c::kInk, .fontSize = 40},
    {.name = "equipButton", .parent = "StorePage", .kind = K::Button, .rect = {1450, 850, 280, 110},
     .background = kEquip, .textColor = c::kText, .fontSize = 44, .textKey = "equip", .fade = true, .alpha = 0,
     .interactive = false},
    {.name = "equippedbutton", .parent = "StorePage", .kind = K::Button, .rect = {1450, 850, 280, 110},
     .background = c::kPanel, .textColor = c::kMuted, .fontSize = 44, .textKey = "equipped", .fade = true,
     .alpha = 0, .interactive = false},
    {.name = "requireCharacterButton", .parent = "StorePage", .kind = K::Button, .rect = {1300, 850, 580, 110},
     .background = c::kAlert, .textColor = c::kText, .fontSize = 30, .textKey = "requiresCharacter", .fade = true,
     .alpha = 0, .interactive = false},

    {.name = "customizeSkinGoBack", .parent = "StorePage", .kind = K::Button, .rect = {60, 960, 240, 90},
     .background = c::kPanel, .textColor = c::kText, .fontSize = 36, .textKey = "back", .active = false},

    // The purchase pop-up: it covers the page and takes its presses while a purchase is on.
    {.name = "purchasePopUp", .parent = "StorePage", .fillParent = true, .background = kShade,
     .catchesPresses = true, .fade = true, .alpha = 0, .interactive = false},
    {.name = "PurchasePanel", .parent = "purchasePopUp", .rect = {560, 400, 800, 240}, .background = c::kPanel},
    {.name = "purchaseInfo", .parent = "PurchasePanel", .kind = K::Label, .rect = {30, 30, 740, 180},
     .textColor = c::kText, .fontSize = 44},
};
#undef DV_STORE_TAB
// clang-format on
}  // namespace

// Returns a view of the table above, not a copy. The table and the literals its rows point to have
// static storage, so the span stays valid after the call and the caller frees nothing.
std::span<const Element> storePageLayout() {
    return kStore;
}

}  // namespace dv::game::layout
