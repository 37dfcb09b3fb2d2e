#pragma once
// The base of every game component. The world calls the callbacks below, each only while the
// component's object is active (and, for the per-step ones, the component enabled).
#include <functional>
#include <string>
#include <string_view>

#include "engine/log.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/routine.h"

namespace dv::engine {

class Clock;
class Collider;
class Random;

// "Player_Controller::NormalizeSpeed" → "NormalizeSpeed", for logs of scheduled calls.
template <auto Method>
constexpr std::string_view methodName() {
    std::string_view f = __PRETTY_FUNCTION__;
    auto start = f.find("Method = ");
    if (start == std::string_view::npos) return "call";
    start += 9;
    auto end = f.find_first_of(";]", start);
    auto s = f.substr(start, end - start);
    auto p = s.rfind("::");
    return p == std::string_view::npos ? s : s.substr(p + 2);
}

using RoutineId = long long;

class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override = default;

    SceneObject& gameObject() const { return *object_; }
    Transform& transform() const { return object_->transform; }
    World& world() const { return *world_; }
    Clock& clock() const;
    Random& random() const;
    log::Log& log() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }
    bool started() const { return started_; }

    // Callbacks.
    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    // The base versions note that a component has no such work, and the world stops calling
    // them: hundreds of static volumes then cost nothing per step.
    virtual void onPhysicsStep() { noPhysicsStep_ = true; }
    virtual void onFrame() { noFrame_ = true; }
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onPause(bool /*paused*/) {}
    virtual void onFocus(bool /*focused*/) {}
    virtual void onQuit() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Scheduled calls run in game time. Each call adds one pending entry; none cancels another;
    // all drop when this component is destroyed. `schedule<&C::M>(s)` keeps the method's name.
    template <auto Method>
    void schedule(float seconds) {
        scheduleNamed(methodName<Method>(), seconds, makeCall(Method));
    }
    template <typename C>
    void schedule(void (C::*method)(), float seconds, std::string_view name = "call") {
        scheduleNamed(name, seconds, makeCall(method));
    }
    void scheduleNamed(std::string_view name, float seconds, std::function<void()> fn);
    // Pending scheduled calls of this component, by method name (any when empty).
    int pendingScheduled(std::string_view name = {}) const;

    // Routines run until they end, the component is destroyed, or its object is deactivated.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();
    int runningRoutines() const;

protected:
    template <typename T>
    T* getComponent() const { return object_->getComponent<T>(); }

private:
    friend class SceneObject;
    friend class World;
    template <typename C>
    std::function<void()> makeCall(void (C::*method)()) {
        C* self = static_cast<C*>(this);
        return [self, method] { (self->*method)(); };
    }

    SceneObject* object_ = nullptr;
    World* world_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool wasActive_ = false;  // onEnable has run without a matching onDisable
    bool noPhysicsStep_ = false;
    bool noFrame_ = false;
};

}  // namespace dv::engine
