#pragma once
// A world subsystem (physics, tweens, gestures, audio, animation): created on first use by
// World::system<T>(), called at fixed points of each tick. Lower order runs first in a phase.
namespace dv::engine {

class SceneObject;
class World;

class WorldSystem {
public:
    explicit WorldSystem(World& world) : world_(world) {}
    virtual ~WorldSystem() = default;
    virtual int order() const { return 0; }
    virtual void beforeFrame() {}        // start of the tick: input and gestures
    virtual void afterPhysicsStep() {}   // after the components' onPhysicsStep: triggers
    virtual void afterRoutines() {}      // end of the tick's updates: tweens, animators
    virtual void onObjectDestroyed(SceneObject&) {}
    World& world() const { return world_; }

private:
    World& world_;
};

}  // namespace dv::engine
