// The layout data of the opening and loading scenes: every element can be drawn (a rectangle on
// the canvas, a font size for its text) and every translated label has all seven texts.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "game/account/translation_tool.h"
#include "game/scenes/layouts/account_layouts.h"
#include "game/scenes/scenes.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {
namespace {

// Works in two passes for each scene: first the layout data as written, then the objects built
// from it in a running world.
TEST(AccountLayouts, EveryElementHasARectangleOnTheCanvasAndItsTexts) {
    struct Case {
        const char* scene;
        const char* table;
        std::span<const game::layout::Element> elements;
    };
    const Case cases[] = {{game::kOpeningScene, "OpeningScene", game::layout::openingSceneLayout()},
                          {game::kLoadingScene, "LoadingScene", game::layout::loadingSceneLayout()}};
    for (const auto& k : cases) {
        for (const auto& e : k.elements) {
            // An element that fills its parent takes its size from there, so its own rectangle may
            // be empty.
            EXPECT_TRUE(e.fillParent || (e.rect.width > 0 && e.rect.height > 0)) << k.scene << " " << e.name;
            // A label needs a font size even without a text key, and so does an element of another
            // kind that has one.
            if (e.kind == game::layout::Kind::Label || !e.textKey.empty()) {
                EXPECT_GT(e.fontSize, 0) << e.name;
            }
            if (e.textKey.empty()) continue;
            for (auto code : game::TextTables::kLanguages)
                EXPECT_TRUE(shippedTexts().text(k.table, e.textKey, code).has_value())
                    << e.textKey << " " << code;
        }
        // The scene gets one frame before its rectangles are measured.
        ClientWorld c(newStore(), "German");
        c.w().scenes().load(k.scene);
        c.run(1.0 / 60);
        const engine::Rect canvas{0, 0, engine::kCanvasWidth, engine::kCanvasHeight};
        for (auto& o : c.w().objects()) {
            auto* rect = o->getComponent<engine::UiRect>();
            if (!rect) continue;
            auto r = rect->canvasRect();
            // Two opposite corners are enough: if both lie on the canvas, the whole upright
            // rectangle does.
            EXPECT_TRUE(canvas.contains({r.x, r.y}) && canvas.contains({r.x + r.width, r.y + r.height}))
                << k.scene << " " << o->name() << " lies off the canvas";
            if (auto* text = o->getComponent<engine::Text>()) {
                EXPECT_GT(text->fontSize, 0) << o->name();
            }
        }
    }
}

// No language preference is set here, so the German title can only come from the device language.
TEST(AccountLayouts, OpeningLabelsSpeakTheDeviceLanguage) {
    ClientWorld c(newStore(), "German");
    c.w().scenes().load(game::kOpeningScene);
    c.run(1.0 / 60);
    auto* title = c.w().find("UsernameTitle");
    // Stops the test here, as the lines below use the pointer.
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getComponent<engine::Text>()->text,
              *shippedTexts().text("OpeningScene", "nicknameTitle", "GER"));
    // Ties the German text to its cause: this label is set to follow the device and not the stored
    // preference.
    EXPECT_TRUE(title->getComponent<TranslationTool>()->loadFromSystem);
}

}  // namespace
}  // namespace dv::testing
