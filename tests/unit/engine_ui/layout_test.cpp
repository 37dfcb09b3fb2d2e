// Rectangles through parents, draw order and hit testing, grid layouts.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "engine/world.h"

using namespace dv::engine;

TEST(UiRectTree, RectanglesAddUpThroughParentsAndScaleToTheScreen) {
    World w;
    auto& panel = createUiObject(w, "panel", nullptr, {100, 50, 800, 600});
    auto& holder = w.createObject("holder", &panel);  // no rectangle: passes through
    auto& button = createUiObject(w, "button", &holder, {10, 20, 200, 100});
    auto& cover = createUiObject(w, "cover", &panel, {});
    cover.getComponent<UiRect>()->fillParent = true;
    auto& screenCover = createUiObject(w, "screen", nullptr, {5, 5, 1, 1});
    screenCover.getComponent<UiRect>()->fillParent = true;

    // 100 + 10 and 50 + 20; the holder has no rectangle and adds no offset.
    EXPECT_EQ(button.getComponent<UiRect>()->canvasRect(), (Rect{110, 70, 200, 100}));
    EXPECT_EQ(cover.getComponent<UiRect>()->canvasRect(), (Rect{100, 50, 800, 600}));
    // With fillParent set, the object's own {5, 5, 1, 1} is ignored, and a root without a parent
    // fills the whole canvas.
    EXPECT_EQ(screenCover.getComponent<UiRect>()->canvasRect(), (Rect{0, 0, kCanvasWidth, kCanvasHeight}));
    // 960 of 1920 and 540 of 1080 both scale by one half; screenToCanvas below goes the other way.
    EXPECT_EQ(button.getComponent<UiRect>()->screenRect({960, 540}), (Rect{55, 35, 100, 50}));
    EXPECT_EQ(screenToCanvas({55, 35}, {960, 540}), (Vec2{110, 70}));
}

TEST(UiTreeOrder, RootsBySortOrderThenCreationChildrenAboveParents) {
    World w;
    auto& top = createUiObject(w, "top", nullptr, {0, 0, 100, 100});
    top.getComponent<UiRect>()->sortOrder = 5;
    auto& base = createUiObject(w, "base", nullptr, {0, 0, 100, 100});
    createUiObject(w, "a", &base, {0, 0, 10, 10});
    auto& b = createUiObject(w, "b", &base, {0, 0, 10, 10});
    createUiObject(w, "b1", &b, {0, 0, 10, 10});
    auto& hidden = createUiObject(w, "hidden", &base, {0, 0, 10, 10});
    createUiObject(w, "hiddenChild", &hidden, {0, 0, 10, 10});
    hidden.setActive(false);
    w.createObject("world object");  // not interface: left out

    std::vector<std::string> names;
    // The list runs from back to front: each root is followed by its children, depth first in
    // creation order. "top" was made first but comes last because of sort order 5. An inactive
    // object takes its children out with it.
    for (auto& n : UiTree::collect(w)) names.push_back(n.object->name());
    EXPECT_EQ(names, (std::vector<std::string>{"base", "a", "b", "b1", "top"}));
}

TEST(UiTreeHit, TopmostCatcherDecidesAndTextLetsPressesThrough) {
    World w;
    auto& button = createUiObject(w, "button", nullptr, {100, 100, 200, 100});
    button.addComponent<Button>();
    auto& label = createUiObject(w, "label", &button, {0, 0, 200, 100});
    label.addComponent<Text>("Play");
    auto& icon = createUiObject(w, "icon", &button, {0, 0, 50, 50});
    icon.addComponent<Image>("icon");
    auto& overlay = createUiObject(w, "overlay", nullptr, {250, 0, 500, 500});
    auto& group = overlay.addComponent<FadeGroup>(0.0f);  // invisible yet blocking

    auto at = [&](Vec2 p) -> std::string {
        // The nodes are collected anew for each query so that a changed flag counts. The hit
        // points into this local list, so the name is copied out before the list goes away.
        auto nodes = UiTree::collect(w);
        auto* hit = UiTree::hitTest(nodes, p);
        return hit ? hit->object->name() : "";
    };
    // y 180 is below the icon, which ends at y 150, so only the label and the button lie under
    // this point.
    EXPECT_EQ(at({150, 180}), "button");  // the label does not catch
    EXPECT_EQ(at({110, 110}), "icon");
    // The icon catches the press but is no control, so the search climbs to the button above it.
    EXPECT_EQ(UiTree::controlFor(&icon), button.getComponent<Button>());
    // x 280 lies both on the button (100..300) and on the overlay (250..750), so the later root
    // wins until it stops blocking.
    EXPECT_EQ(at({280, 150}), "overlay");
    group.blocksInput = false;
    EXPECT_EQ(at({280, 150}), "button");
    EXPECT_EQ(at({900, 900}), "");
}

TEST(Grid, ConstraintsPlaceActiveChildrenRowByRow) {
    struct Case {
        GridConstraint constraint;
        int count;
        float width;
        int expectColumns;
    };
    const Case cases[] = {
        {GridConstraint::FixedColumnCount, 3, 1000, 3},
        {GridConstraint::FixedRowCount, 2, 1000, 3},  // 5 cells in 2 rows
        {GridConstraint::Flexible, 0, 340, 3},        // 10 + 3*100 + 2*10 + 10 = 340 fits three
        {GridConstraint::Flexible, 0, 339, 2},
    };
    // Five of the six cells are active. Two fixed rows need 5 / 2 rounded up, 3 columns; the
    // flexible grid loses its third column when the width is one unit short of 340.
    for (const auto& c : cases) {
        World w;
        auto& grid = createUiObject(w, "grid", nullptr, {0, 0, c.width, 800});
        auto& layout = grid.addComponent<GridLayout>();
        layout.cellSize = {100, 50};
        layout.spacing = {10, 5};
        // 10 at the left and right, 20 at the top and 0 at the bottom, as the expected positions
        // and the content height show.
        layout.padding = {10, 10, 20, 0};
        layout.constraint = c.constraint;
        layout.constraintCount = c.count;
        std::vector<SceneObject*> cells;
        for (int i = 0; i < 6; ++i) cells.push_back(&createUiObject(w, "cell", &grid, {}));
        cells[1]->setActive(false);  // inactive children take no cell
        w.tick(0.02);                // grids lay out at the end of the tick

        ASSERT_EQ(layout.columns(5), c.expectColumns);
        auto rectOf = [&](int i) { return cells[i]->getComponent<UiRect>()->rect; };
        EXPECT_EQ(rectOf(0), (Rect{10, 20, 100, 50}));
        // Cell 1 is inactive, so cell 2 takes the second place: 10 + 100 + 10 = 120.
        EXPECT_EQ(rectOf(2), (Rect{120, 20, 100, 50}));
        int k = c.expectColumns;  // the first cell of the second row
        // The first row holds cell 0 and cells 2 to k, so the next row starts with cell k + 1:
        // cell 4 for three columns, cell 3 for two. Its y is 20 + 50 + 5 = 75.
        SceneObject* firstOfRow2 = cells[k + 1];
        EXPECT_EQ(firstOfRow2->getComponent<UiRect>()->rect, (Rect{10, 75, 100, 50})) << c.expectColumns;
        // Rounds up: 7 / 3 gives 2 rows and 6 / 2 gives 3, for heights of 20 + 100 + 5 = 125 and
        // 20 + 150 + 10 = 180.
        int rows = (5 + k - 1) / k;
        EXPECT_EQ(layout.contentSize().y, 20 + rows * 50 + (rows - 1) * 5);
    }
}
