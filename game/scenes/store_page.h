#pragma once
// The customization page: buildStorePage makes its interface (layouts/store_layout.cpp) under a
// given parent (the menu's "CustomizePage" panel), its CustomizeManager with the catalogue and
// CustomizeMenuManager with the tabs, and wires the page's buttons.
#include <functional>
#include <string>

#include "engine/world.h"
#include "game/menu/customize_page_refs.h"
#include "game/scenes/layouts/ui_layout.h"

class CustomizeManager;
class CustomizeMenuManager;

namespace dv::engine {
class GridLayout;
}

namespace dv::game {

struct StorePage {
    layout::Built ui;
    CustomizeManager* manager = nullptr;
    CustomizeMenuManager* tabs = nullptr;
    // The item grid's two layouts (MainSceneUI::ChangeScrollVisualSettings copies one into it).
    engine::GridLayout* characterScrollSettings = nullptr;
    engine::GridLayout* dogtagScrollSettings = nullptr;
};

// The model on show stands here, in front of the menu camera.
inline constexpr engine::Vec3 kStoreModelSpot{1.2f, 0.0f, 4.0f};

// The menu's store section change (MainSceneUI::CustomizeSectionChange) the tabs ask for.
using SectionChange = std::function<void(const std::string&)>;

// With a section change the tabs go through it; without, they switch the lists themselves.
StorePage buildStorePage(engine::World& world, engine::SceneObject& parent,
                         const SectionChange& sectionChange = {});

// The tile templates of the page's lists (character, character-skin, skin, dog tag).
TileTemplate characterTileTemplate();
TileTemplate characterSkinTileTemplate();
TileTemplate skinTileTemplate();
TileTemplate dogtagTileTemplate();

}  // namespace dv::game
