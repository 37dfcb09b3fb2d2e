#pragma once
// The customization page: buildStorePage makes its interface (layouts/store_layout.cpp) under a
// given parent (the menu's "CustomizePage" panel), its CustomizeManager with the catalogue and
// CustomizeMenuManager with the tabs, and wires the page's buttons.
#include "engine/world.h"
#include "game/scenes/layouts/ui_layout.h"
#include "game/store/customize_page_refs.h"

class CustomizeManager;
class CustomizeMenuManager;

namespace dv::game {

struct StorePage {
    layout::Built ui;
    CustomizeManager* manager = nullptr;
    CustomizeMenuManager* tabs = nullptr;
};

// The model on show stands here, in front of the menu camera.
inline constexpr engine::Vec3 kStoreModelSpot{1.2f, 0.0f, 4.0f};

StorePage buildStorePage(engine::World& world, engine::SceneObject& parent);

// The tile templates of the page's lists (character, character-skin, skin, dog tag).
TileTemplate characterTileTemplate();
TileTemplate characterSkinTileTemplate();
TileTemplate skinTileTemplate();
TileTemplate dogtagTileTemplate();

}  // namespace dv::game
