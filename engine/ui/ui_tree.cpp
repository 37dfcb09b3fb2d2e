/*
 * Flattens the active interface objects into a back-to-front node list and finds what a press hits
 * in it. collect gathers and sorts the root elements, then emit walks each subtree, passing the
 * rectangle and fade-group state down; hitTest scans the list from its end. Nodes hold raw
 * pointers to objects, so a list must not be used after those objects are freed.
 */
#include "engine/ui/ui_tree.h"

#include <algorithm>

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"
#include "engine/world.h"

namespace dv::engine {

namespace {

// Combines the groups on one object into the state inherited from above.
GroupState apply(GroupState above, const SceneObject& o) {
    GroupState s = above;
    for (auto* g : o.getComponents<FadeGroup>()) {
        if (!g->enabled()) continue;
        s.alpha *= g->alpha();
        // Resets the two flags but not alpha: a group of alpha 0.5 that ignores a parent of alpha
        // 0.5 still draws at 0.25.
        if (g->ignoreParentGroups) {
            s.interactable = g->interactable;
            s.blocksInput = g->blocksInput;
        } else {
            s.interactable = s.interactable && g->interactable;
            s.blocksInput = s.blocksInput && g->blocksInput;
        }
    }
    return s;
}

void findRoots(SceneObject* o, std::vector<SceneObject*>& roots) {
    if (o->destroyed() || !o->activeSelf()) return;
    if (o->getComponent<UiRect>()) {
        roots.push_back(o);
        // Stops at the first UiRect, because emit reaches those beneath it as descendants.
        return;
    }
    for (auto* ch : o->children()) findRoots(ch, roots);
}

// An object without a UiRect adds no node, yet its fade groups still apply to its children.
void emit(SceneObject* o, GroupState above, Rect parentRect, std::vector<UiNode>& out) {
    if (o->destroyed() || !o->activeSelf()) return;
    GroupState s = apply(above, *o);
    Rect here = parentRect;
    if (auto* r = o->getComponent<UiRect>()) {
        here = r->fillParent
                   ? parentRect
                   : Rect{parentRect.x + r->rect.x, parentRect.y + r->rect.y, r->rect.width, r->rect.height};
        out.push_back({o, r, here, s});
    }
    for (auto* ch : o->children()) emit(ch, s, here, out);
}

bool catchesPresses(const SceneObject& o) {
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* img = dynamic_cast<const Image*>(c.get())) {
            if (img->raycastTarget) return true;
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            if (t->raycastTarget) return true;
        } else if (dynamic_cast<const Selectable*>(c.get()) || dynamic_cast<const FadeGroup*>(c.get())) {
            return true;
        }
    }
    return false;
}

}  // namespace

GroupState UiTree::groupState(const SceneObject* object) {
    std::vector<const SceneObject*> chain;
    for (const SceneObject* o = object; o; o = o->parent()) chain.push_back(o);
    GroupState s;
    // Goes from the root down, because ignoreParentGroups discards what was combined so far and so
    // depends on the order.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) s = apply(s, **it);
    return s;
}

std::vector<UiNode> UiTree::collect(const World& world) {
    std::vector<SceneObject*> roots;
    for (auto& o : world.objects())
        if (!o->parent()) findRoots(o.get(), roots);
    // The stable sort keeps roots of equal sortOrder in the order they were found.
    std::stable_sort(roots.begin(), roots.end(), [](SceneObject* a, SceneObject* b) {
        return a->getComponent<UiRect>()->sortOrder < b->getComponent<UiRect>()->sortOrder;
    });
    std::vector<UiNode> out;
    const Rect canvas{0, 0, kCanvasWidth, kCanvasHeight};
    for (auto* root : roots) {
        if (!root->activeInHierarchy()) continue;
        // A root element may sit under plain objects that carry fade groups, so their state is the
        // starting point.
        GroupState above = root->parent() ? groupState(root->parent()) : GroupState{};
        emit(root, above, canvas, out);
    }
    return out;
}

const UiNode* UiTree::hitTest(const std::vector<UiNode>& nodes, Vec2 p) {
    // The result points into nodes and is valid only as long as that vector is unchanged.
    for (auto it = nodes.rbegin(); it != nodes.rend(); ++it)
        if (it->groups.blocksInput && it->canvasRect.contains(p) && catchesPresses(*it->object)) return &*it;
    return nullptr;
}

// Checks only enabled(), so the control returned may still be non-interactive.
Selectable* UiTree::controlFor(SceneObject* object) {
    for (SceneObject* o = object; o; o = o->parent())
        for (auto* s : o->getComponents<Selectable>())
            if (s->enabled()) return s;
    return nullptr;
}

}  // namespace dv::engine
