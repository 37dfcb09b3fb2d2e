/*
 * Keeps component callbacks in step with whether an object is active in the hierarchy. setActive,
 * setParent and attach work out that state and, where it calls for it, run onCreate, onEnable or
 * onDisable between the world's beginCallbacks() and endCallbacks(). The created_ and wasActive_
 * flags on each component stop these callbacks from being repeated.
 */
#include "engine/object.h"

#include <algorithm>

#include "engine/component.h"
#include "engine/world.h"

namespace dv::engine {

SceneObject::SceneObject(World& world, std::string name, std::uint64_t id)
    : world_(&world), name_(std::move(name)), id_(id), scene_(world.activeSceneHandle()) {}

SceneObject::~SceneObject() = default;

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    // Only this object's own destroyed_ flag is tested, not those of its ancestors.
    return !destroyed_;
}

void SceneObject::setActive(bool active) {
    if (active_ == active) return;
    // Under an inactive parent the flag still changes but no callbacks run, since the hierarchy
    // state stays false.
    bool before = activeInHierarchy();
    active_ = active;
    bool after = activeInHierarchy();
    if (before != after) {
        world_->beginCallbacks();
        propagateActivation(after);
        world_->endCallbacks();
    }
}

void SceneObject::propagateActivation(bool nowActive) {
    for (auto& c : components_) {
        Component& comp = *c;
        if (nowActive) {
            if (!comp.created_) {
                // Set before the call, so a nested activation from inside onCreate does not run it
                // again.
                comp.created_ = true;
                comp.onCreate();
            }
            if (comp.enabled_ && !comp.wasActive_) {
                comp.wasActive_ = true;
                comp.onEnable();
            }
            if (!comp.started_) world_->queueStart(comp);
        } else {
            if (comp.wasActive_) {
                comp.wasActive_ = false;
                comp.onDisable();
            }
            world_->stopRoutines(&comp);
        }
    }
    // Children whose own flag is off stay inactive either way.
    for (auto* ch : children_)
        if (ch->active_) ch->propagateActivation(nowActive);
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Read before relinking, because the world values depend on the parent chain.
    Vec3 pos = transform.position();
    Quat rot = transform.rotation();
    bool before = activeInHierarchy();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (keepWorldPosition) {
        transform.setPosition(pos);
        transform.setRotation(rot);
    }
    bool after = activeInHierarchy();
    if (before != after) {
        world_->beginCallbacks();
        propagateActivation(after);
        world_->endCallbacks();
    }
}

SceneObject* SceneObject::findChild(std::string_view path) const {
    auto slash = path.find('/');
    // With no slash, npos makes head the whole path.
    std::string_view head = path.substr(0, slash);
    for (auto* ch : children_) {
        if (ch->destroyed_ || ch->name_ != head) continue;
        if (slash == std::string_view::npos) return ch;
        // A dead end moves on to the next sibling of the same name: with two children "Panel",
        // only the second holding "Button", "Panel/Button" is still found.
        if (auto* found = ch->findChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

void SceneObject::setKeepAcrossScenes(bool keep) {
    // Only a root object can be kept; keeping a child keeps its root, as the engine does.
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->keepAcrossScenes_ = keep;
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    Component& comp = *c;
    comp.object_ = this;
    comp.world_ = world_;
    components_.push_back(std::move(c));
    world_->registerComponent(comp);
    if (activeInHierarchy()) {
        world_->beginCallbacks();
        comp.created_ = true;
        comp.onCreate();
        // onCreate may have switched the object off or already led to onEnable, so both are tested
        // again.
        if (comp.enabled_ && !comp.wasActive_ && activeInHierarchy()) {
            comp.wasActive_ = true;
            comp.onEnable();
        }
        world_->queueStart(comp);
        world_->endCallbacks();
    }
}

}  // namespace dv::engine
