#pragma once
// Layout data of the customization page (built under the menu's "CustomizePage" panel): the
// coin counts, the section tabs, the three tile lists, the description, the buy, equip and
// equipped buttons, the required-character notice, the dog-tag preview, the back button and the
// purchase pop-up. Labels with a key come from the "StoreLabels" text table.
#include <span>

#include "game/scenes/layouts/ui_layout.h"

namespace dv::game::layout {

std::span<const Element> storePageLayout();

// A tile of the page's lists: its size and colours (the tile templates build from these).
struct TileLook {
    engine::Vec2 size;
    engine::Color background;
};
// The mark on a section tab: its category shown now, or another.
inline constexpr std::string_view kTabIconSelected = "icon_tab_selected";
inline constexpr std::string_view kTabIconUnselected = "icon_tab_unselected";

inline constexpr TileLook kCharacterTileLook{{200, 230}, {0.16f, 0.19f, 0.30f, 1.0f}};
inline constexpr TileLook kSkinTileLook{{170, 200}, {0.18f, 0.22f, 0.34f, 1.0f}};
inline constexpr TileLook kDogtagTileLook{{170, 220}, {0.20f, 0.20f, 0.26f, 1.0f}};

}  // namespace dv::game::layout
