/*
 * Resolves interface rectangles through the object hierarchy and converts between canvas units and
 * screen pixels. canvasRect and canvasRectOf call each other, one UiRect at a time, until no
 * ancestor has one and the full canvas ends the recursion.
 */
#include "engine/ui/ui_rect.h"

#include "engine/world.h"

namespace dv::engine {

namespace {
const Rect kCanvas{0, 0, kCanvasWidth, kCanvasHeight};
}

Rect canvasRectOf(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (auto* r = o->getComponent<UiRect>()) return r->canvasRect();
    return kCanvas;
}

Rect UiRect::canvasRect() const {
    Rect parent = canvasRectOf(gameObject().parent());
    if (fillParent) return parent;
    // Only the parent's origin carries over, with no clipping or scaling: local (10, 20) under a
    // parent at (100, 50) lands at (110, 70).
    return {parent.x + rect.x, parent.y + rect.y, rect.width, rect.height};
}

Rect UiRect::screenRect(Vec2 screenSize) const {
    return canvasToScreen(canvasRect(), screenSize);
}

Rect canvasToScreen(Rect c, Vec2 screen) {
    float sx = screen.x / kCanvasWidth, sy = screen.y / kCanvasHeight;
    return {c.x * sx, c.y * sy, c.width * sx, c.height * sy};
}

Vec2 screenToCanvas(Vec2 p, Vec2 screen) {
    float sx = screen.x > 0 ? kCanvasWidth / screen.x : 1.0f;
    float sy = screen.y > 0 ? kCanvasHeight / screen.y : 1.0f;
    return {p.x * sx, p.y * sy};
}

SceneObject& createUiObject(World& world, std::string name, SceneObject* parent, Rect local) {
    SceneObject& o = world.createObject(std::move(name), parent);
    o.addComponent<UiRect>(local);
    return o;
}

}  // namespace dv::engine
