#pragma once
// The one clock of a world. Nothing in the simulation reads the system clock: the program (or a
// test) calls World::tick with real seconds, and the clock turns them into scaled game time and
// fixed physics steps.
#include <cstdint>

namespace dv::engine {

class Clock {
public:
    double gameTime() const { return gameTime_; }
    double realTime() const { return realTime_; }
    // Seconds of the machine's clock since the world began, as the program reports them at each
    // tick (World::setWallClock); without a report it follows realTime. Deadlines on network
    // answers run on it: a headless run far ahead of real time still gives a server real seconds.
    double wallTime() const { return wallTime_; }
    // Length of the current frame, or of the physics step while one runs.
    float deltaTime() const { return inPhysicsStep_ ? physicsStep_ : frameDelta_; }
    float unscaledDeltaTime() const { return realDelta_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float physicsStep() const { return physicsStep_; }
    void setPhysicsStep(float seconds) { physicsStep_ = seconds; }
    std::int64_t frameCount() const { return frameCount_; }
    std::int64_t physicsStepCount() const { return physicsSteps_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

private:
    friend class World;
    double gameTime_ = 0;
    double realTime_ = 0;
    double wallTime_ = 0;
    double physicsAccumulator_ = 0;
    float frameDelta_ = 0;
    float realDelta_ = 0;
    float timeScale_ = 1.0f;
    float physicsStep_ = 0.02f;
    std::int64_t frameCount_ = 0;
    std::int64_t physicsSteps_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace dv::engine
