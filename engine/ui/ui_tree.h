#pragma once
// The interface as the front end draws it and the input system hit-tests it.
//
// Draw order: every root interface element (an object with a UiRect and no UiRect above it) in
// order of `sortOrder`, then creation; inside one, depth first - a parent before its children,
// earlier siblings before later ones - so later means on top. Inactive objects and their
// subtrees are left out.
#include <vector>

#include "engine/math.h"

namespace dv::engine {

class SceneObject;
class Selectable;
class UiRect;
class World;

// What the fade groups at and above an object allow.
struct GroupState {
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksInput = true;
};

struct UiNode {
    SceneObject* object;
    const UiRect* rect;
    Rect canvasRect;
    GroupState groups;  // for drawing: multiply colours' alpha by groups.alpha
};

class UiTree {
  public:
    // Back to front.
    static std::vector<UiNode> collect(const World& world);
    // The topmost node at `canvasPoint` that catches presses: an Image or Text with
    // raycastTarget, a control, or a fade group, each only where the groups let it block input.
    static const UiNode* hitTest(const std::vector<UiNode>& nodes, Vec2 canvasPoint);
    // The control a press on `object` goes to: the nearest Selectable at or above it.
    static Selectable* controlFor(SceneObject* object);
    static GroupState groupState(const SceneObject* object);
};

}  // namespace dv::engine
