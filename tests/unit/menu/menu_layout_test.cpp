// The main menu's layout data: every element lies on the canvas inside its parent, every label
// has its text in the seven languages of its table, and every button of the scene does something.
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/scenes/layouts/menu_layouts.h"
#include "game/scenes/layouts/social_layouts.h"
#include "unit/menu/menu_fixture.h"

namespace dv::testing {
namespace {

// Reads the layout tables straight from their functions, with no world built, so a gap is reported
// by element, table, key and language.
TEST(MenuLayout, EveryLabelHasItsTextsInTheSevenLanguages) {
    struct Layout {
        std::span<const game::layout::Element> elements;
        std::string_view table;  // the labels' own table
    };
    const Layout layouts[] = {
        {game::layout::menuSceneLayout(), "MainMenu"},
        {game::layout::socialPageLayout(), "Social"},
        {game::layout::friendRowLayout(), "Social"},
        {game::layout::socialPopUpLayout(), "Social"},
    };
    for (const auto& layout : layouts)
        for (const auto& e : layout.elements) {
            // A label without a text key still has its font size checked here; only the text
            // lookup below passes over it.
            if (e.kind == game::layout::Kind::Label) {
                EXPECT_GT(e.fontSize, 0) << e.name;
            }
            if (e.textKey.empty()) continue;
            // The element's own table wins, and the layout's table is the fallback when the
            // element names none.
            std::string_view table = e.table.empty() ? layout.table : e.table;
            for (auto code : game::TextTables::kLanguages)
                EXPECT_TRUE(shippedTexts().text(table, e.textKey, code).has_value())
                    << e.name << ": " << table << "." << e.textKey << " " << code;
        }
}

// Runs on the built scene, so it checks the rectangles that come out of the layout, not the
// numbers written in it.
TEST(MenuLayout, EveryElementLiesInsideItsParentAndEveryButtonIsBound) {
    MenuWorld m;
    for (auto& o : m.w().objects()) {
        auto* rect = o->getComponent<engine::UiRect>();
        if (!rect) continue;
        auto r = rect->canvasRect();
        // Only the direct parent counts. A root object, or one whose parent has no UiRect, is
        // measured against the whole canvas.
        auto* parentRect = o->parent() ? o->parent()->getComponent<engine::UiRect>() : nullptr;
        engine::Rect outer = parentRect ? parentRect->canvasRect()
                                        : engine::Rect{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
        // The 0.01 tolerance is for rounding in the right and bottom sums: in a parent ending at
        // 300, a child ending at 300.005 passes. The left and top edges get none.
        EXPECT_TRUE(r.x >= outer.x && r.y >= outer.y && r.x + r.width <= outer.x + outer.width + 0.01f &&
                    r.y + r.height <= outer.y + outer.height + 0.01f)
            << o->name() << " leaves its parent";
        if (auto* button = o->getComponent<engine::Button>()) {
            EXPECT_FALSE(button->onClick.empty()) << o->name() << " does nothing";
        }
    }
}

}  // namespace
}  // namespace dv::testing
