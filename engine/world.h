#pragma once
// Everything one client has: its objects and scenes, clock, random generator, preferences, log,
// application settings, subsystems and the world-scoped class-wide references. Several worlds
// live in one process (three clients in a test), each stepped on its own.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/application.h"
#include "engine/clock.h"
#include "engine/component.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/preferences.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/scene.h"
#include "engine/system.h"

namespace dv::engine {

struct WorldConfig {
    std::string name = "world";
    std::uint64_t seed = 1;
    std::filesystem::path profileDir;     // empty: preferences stay in memory
    std::string deviceLanguage = "English";
};

class World {
public:
    explicit World(WorldConfig config = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    const std::string& name() const { return config_.name; }
    Clock& clock() { return clock_; }
    Random& random() { return random_; }
    Preferences& prefs() { return *prefs_; }
    log::Log& log() { return log_; }
    Application& app() { return app_; }
    SceneManager& scenes() { return *scenes_; }

    // Objects. New objects belong to the active scene.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Destroys the object and its children at the end of this tick (or after delaySeconds of
    // game time). Outside a tick it happens at once.
    void destroy(SceneObject& object, float delaySeconds = 0);
    void destroy(Component& component);
    // True from destroy() until the end-of-tick reap, for a component whose own destruction or
    // whose object's (or an ancestor's) is pending. Trigger detection reads it so a spent volume
    // stops at once rather than at the end of the tick.
    bool destroyPending(const Component& c) const {
        if (doomed_.empty() && doomedComponents_.empty()) return false;
        if (std::find(doomedComponents_.begin(), doomedComponents_.end(), &c) != doomedComponents_.end()) return true;
        for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
            if (std::find(doomed_.begin(), doomed_.end(), o) != doomed_.end()) return true;
        return false;
    }
    // Lookups search active objects in creation order.
    SceneObject* find(std::string_view name) const;
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;
    template <typename T>
    T* findComponent() const {
        for (auto& o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    template <typename T>
    std::vector<T*> findComponents() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (!o->destroyed() && o->activeInHierarchy())
                for (auto* t : o->getComponents<T>()) out.push_back(t);
        return out;
    }
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }

    // The game's class-wide references (`Shared`, `localPlayer`, ...), one per world.
    template <typename T>
    Ref<T>& shared(std::string_view slot = "Shared") {
        auto& holder = shared_[{std::type_index(typeid(T)), std::string(slot)}];
        if (!holder) holder = std::make_shared<Ref<T>>();
        return *std::static_pointer_cast<Ref<T>>(holder);
    }

    // A subsystem of this world, created on first use.
    template <typename T>
    T& system() {
        auto key = std::type_index(typeid(T));
        auto it = systems_.find(key);
        if (it == systems_.end()) {
            auto sys = std::make_unique<T>(*this);
            T& ref = *sys;
            systemOrder_.push_back(sys.get());
            std::stable_sort(systemOrder_.begin(), systemOrder_.end(),
                             [](WorldSystem* a, WorldSystem* b) { return a->order() < b->order(); });
            systems_.emplace(key, std::move(sys));
            return ref;
        }
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    T* findSystem() const {
        auto it = systems_.find(std::type_index(typeid(T)));
        return it == systems_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // One frame of `realSeconds`: posted tasks, input, pending starts, fixed physics steps,
    // onFrame, scheduled calls, routines, end-of-frame systems, destruction, scene activation.
    void tick(double realSeconds);
    // The machine's seconds since the program began, read at each tick into Clock::wallTime.
    void setWallClock(std::function<double()> secondsSinceStart) { wallClock_ = std::move(secondsSinceStart); }
    bool inTick() const { return inTick_; }
    // Runs fn on the main thread at the start of the next tick; callable from any thread.
    void post(std::function<void()> fn);

    // Application events, delivered to every active component.
    void pause(bool paused);
    void focus(bool focused);
    void quit();

    // Engine internals used by Component and SceneObject.
    struct ScheduledCall {
        double due;
        std::uint64_t seq;
        std::weak_ptr<char> owner;
        const Component* component;
        std::string name;
        std::function<void()> fn;
    };
    void addScheduled(ScheduledCall call);
    int pendingScheduled(const Component* c, std::string_view name) const;
    RoutineId startRoutine(Component& owner, Routine routine);
    void stopRoutines(const Component* owner, RoutineId id = 0);
    int runningRoutines(const Component* owner) const;
    void queueStart(Component& c);
    void registerComponent(Component& c);
    int activeSceneHandle() const { return activeScene_; }
    void setActiveSceneHandle(int handle) { activeScene_ = handle; }
    // Callbacks in progress outside a tick: destruction waits until the outermost one returns.
    void beginCallbacks() { ++busy_; }
    void endCallbacks();
    // Destroys every object of the scenes being left (keep-across-scenes objects stay).
    void destroySceneObjects();

private:
    void runPendingStarts();
    void physicsStep();
    void runScheduled();
    void runRoutines();
    void reap();
    void compactStepped();
    void destroyNow(SceneObject& object);
    template <typename Fn>
    void forEachLiveComponent(std::vector<Component*>& list, Fn&& fn);

    WorldConfig config_;
    Clock clock_;
    std::function<double()> wallClock_;
    Random random_;
    log::Log log_;
    Application app_;
    std::unique_ptr<Preferences> prefs_;
    std::unique_ptr<SceneManager> scenes_;

    std::uint64_t nextObjectId_ = 1;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;   // creation order, for callbacks
    std::vector<Component*> stepped_;      // those that may have per-step work, same order
    std::vector<Ref<Component>> pendingStart_;
    std::vector<SceneObject*> doomed_;
    std::vector<Component*> doomedComponents_;
    bool inTick_ = false;
    int busy_ = 0;
    int activeScene_ = 0;

    struct Later {
        bool operator()(const ScheduledCall& a, const ScheduledCall& b) const {
            return a.due != b.due ? a.due > b.due : a.seq > b.seq;
        }
    };
    std::vector<ScheduledCall> scheduled_;  // a min-heap by (due, seq)
    std::uint64_t scheduleSeq_ = 0;

    struct RoutineEntry {
        RoutineId id;
        std::weak_ptr<char> owner;
        const Component* component;
        Routine::Handle handle;
        bool stopped = false;
    };
    std::vector<RoutineEntry> routines_;
    RoutineId nextRoutineId_ = 1;

    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> shared_;
    std::map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
    std::vector<WorldSystem*> systemOrder_;

    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
};

}  // namespace dv::engine
