#pragma once
// The rectangle of an interface element, in a reference canvas of 1920 x 1080 units with the
// origin at the top left and y growing downward (the screen's own orientation).
//
// `rect` is local: x and y place the element's top-left corner relative to the top-left corner
// of the nearest ancestor that has a UiRect (the canvas itself at the root). Objects without a
// UiRect in between pass positions through unchanged. `fillParent` makes the element cover its
// parent rectangle (a full-screen cover at the root) whatever `rect` says.
//
// The canvas is stretched over the screen: canvas x scales by screenWidth / 1920 and y by
// screenHeight / 1080, so layouts made for 16:9 cover any screen edge to edge.
#include "engine/component.h"
#include "engine/math.h"

namespace dv::engine {

inline constexpr float kCanvasWidth = 1920.0f;
inline constexpr float kCanvasHeight = 1080.0f;

class UiRect : public Component {
  public:
    UiRect() = default;
    explicit UiRect(Rect local) : rect(local) {}

    Rect rect;
    bool fillParent = false;
    int sortOrder = 0;  // only for a root element: higher roots draw above lower ones

    // The rectangle in canvas units, through the parents.
    Rect canvasRect() const;
    // The rectangle in screen pixels for a screen of `screenSize` pixels.
    Rect screenRect(Vec2 screenSize) const;
};

// The canvas rectangle of the nearest UiRect at or above `object` (the whole canvas if none).
Rect canvasRectOf(const SceneObject* object);
Rect canvasToScreen(Rect canvas, Vec2 screenSize);
Vec2 screenToCanvas(Vec2 pixels, Vec2 screenSize);

// Creates an interface object with a UiRect under `parent` (or at the root).
SceneObject& createUiObject(World& world, std::string name, SceneObject* parent, Rect local);

}  // namespace dv::engine
