#pragma once
// What the client asks of a front end (a window, its input and drawing). The client owns the
// interface; the program fills it (render/ has the SDL one), so game/ never sees SDL or GL.
// Each call happens between two frames of the main loop: the simulation never waits on it.
#include <filesystem>
#include <string>

namespace dv::engine {
class World;
}

namespace dv::game {

class Frontend {
public:
    virtual ~Frontend() = default;
    // Opens the window for `world`; false (with the reason) when there is no way to show it.
    virtual bool open(engine::World& world, std::string& error) = 0;
    // Hands the window's pending events to the world's input system. False when the window was
    // closed (the client then quits).
    virtual bool pumpInput() = 0;
    // Draws the world's latest state.
    virtual void draw() = 0;
    // Writes what the window shows now as a PNG; false with the reason.
    virtual bool screenshot(const std::filesystem::path& file, std::string& error) = 0;
};

}  // namespace dv::game
