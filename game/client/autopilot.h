#pragma once
// The autopilot plays the local player through the real input paths only: taps on buttons,
// text typed into fields, swipes and skill buttons. Each scene's part adds a driver that looks
// at what is on screen each frame and acts like a player would.
#include <functional>
#include <string>
#include <vector>

#include "engine/system.h"

namespace dv::game {

class Autopilot : public engine::WorldSystem {
public:
    using WorldSystem::WorldSystem;
    using Driver = std::function<void(engine::World&)>;

    void enable() { enabled_ = true; }
    bool enabled() const { return enabled_; }
    // A driver runs each frame while its scene is active.
    void addDriver(std::string scene, Driver driver) { drivers_.push_back({std::move(scene), std::move(driver)}); }
    void beforeFrame() override;

private:
    struct Entry {
        std::string scene;
        Driver driver;
    };
    bool enabled_ = false;
    std::vector<Entry> drivers_;
};

}  // namespace dv::game
