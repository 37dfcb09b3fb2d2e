/*
 * Ties a tree of objects to the components on them. An object owns its components, while parent
 * and children are plain pointers that keep nothing alive. setActive and setParent change the
 * state that activeInHierarchy derives by walking up the tree. The component searches use
 * dynamic_cast, so asking for a base type finds derived components too.
 */
#pragma once
// A scene object: name, tag, active flag, parent and children, transform and components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/ref.h"
#include "engine/transform.h"

namespace dv::engine {

class Component;
class World;

class SceneObject : public Lifetime {
public:
    SceneObject(World& world, std::string name, std::uint64_t id);
    // Defined in object.cpp, where Component is a complete type, as destroying the unique_ptr
    // elements needs.
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    std::uint64_t id() const { return id_; }  // creation order
    World& world() const { return *world_; }

    // The object's own flag; it can be true while a parent is switched off.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    SceneObject* parent() const { return parent_; }
    // Reparents; keepWorldPosition holds the world position (and rotation) in place.
    void setParent(SceneObject* parent, bool keepWorldPosition = true);
    const std::vector<SceneObject*>& children() const { return children_; }
    // A child by name, or a path of names "Panel/Button"; inactive children included.
    SceneObject* findChild(std::string_view path) const;

    bool keepAcrossScenes() const { return keepAcrossScenes_; }
    void setKeepAcrossScenes(bool keep);
    int sceneHandle() const { return scene_; }
    bool destroyed() const { return destroyed_; }

    // Built before the private members below, so Transform's constructor must not read them
    // through the reference.
    Transform transform{*this};

    template <typename T, typename... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before attach() receives the pointer; the component lives on the heap, so the
        // reference survives growth of components_.
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <typename T>
    T* getComponent() const {
        // The first match in list order wins when several components fit.
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Depth first, this object first; inactive objects included when includeInactive.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const {
        // Tested again at each level, so a switched-off child hides its whole branch.
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <typename T>
    void getComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return;
        // Appends to out without clearing it, so the results of several calls can be gathered.
        for (auto* t : getComponents<T>()) out.push_back(t);
        for (auto* ch : children_) ch->getComponentsInChildren<T>(out, includeInactive);
    }
    template <typename T>
    T* getComponentInParent() const {
        // Starts at this object and does not look at active flags.
        for (const SceneObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

private:
    friend class World;
    void attach(std::unique_ptr<Component> c);
    void propagateActivation(bool nowActive);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_;
    bool active_ = true;
    bool keepAcrossScenes_ = false;
    bool destroyed_ = false;
    int scene_ = 0;
    SceneObject* parent_ = nullptr;
    // Not owned; setParent keeps this list and the child's parent_ in agreement.
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace dv::engine
