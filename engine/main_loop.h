#pragma once
// The one main loop that the headless client and the window both drive. Each frame it calls
// World::tick with the frame's real seconds. Headless, frames have a fixed length and can run
// faster than real time; paced, the loop sleeps to hold the target frame rate.
#include <functional>

namespace dv::engine {

class World;

struct LoopSettings {
    double frameSeconds = 1.0 / 60.0;  // fixed frame length fed to tick()
    bool pace = false;                  // sleep so frames take real time
};

class MainLoop {
public:
    MainLoop(World& world, LoopSettings settings) : world_(world), settings_(settings) {}
    // Optional work between frames (the front end draws and polls input here).
    void setBetweenFrames(std::function<void()> fn) { between_ = std::move(fn); }
    // One frame.
    void step();
    // Runs frames until `stop` says so, the application asked to quit, or `maxGameSeconds` of
    // real (simulated) time passed. Returns true when `stop` ended it.
    bool runUntil(const std::function<bool()>& stop, double maxSeconds);
    long long frames() const { return frames_; }
    // Starts or stops pacing from the next frame on (a window that fast-forwards to a moment).
    void setPace(bool pace) { settings_.pace = pace; }

private:
    World& world_;
    LoopSettings settings_;
    std::function<void()> between_;
    long long frames_ = 0;
};

}  // namespace dv::engine
