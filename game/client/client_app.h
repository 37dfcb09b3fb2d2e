#pragma once
// The game client program: one world, its scenes and services, driven by the main loop until
// the requested event, a quit, or the time limit.
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/world.h"
#include "game/client/client_options.h"
#include "game/client/frontend.h"

namespace dv::engine {
class MainLoop;
class Milestones;
}

namespace dv::game {

class ClientApp {
public:
    explicit ClientApp(ClientOptions options);
    ~ClientApp();
    // Runs the client; returns the process exit code (0: the --until event happened, or the
    // player quit when no event was asked for).
    int run();
    engine::World& world() { return *world_; }
    // The window the client shows unless it runs headless (the program gives it).
    void setFrontend(std::unique_ptr<Frontend> frontend) { frontend_ = std::move(frontend); }

private:
    bool fetchEndpoints();
    bool loadData();
    void fetchPrices();
    void holdHeadlessSpeed(double gameSeconds);
    double realSecondsSinceStart() const;
    void finishBackendCalls();
    bool openWindow();
    void betweenWindowFrames(engine::MainLoop& loop);
    void watchNicknamePanel();
    void connectAds(engine::Milestones& milestones);
    ClientOptions options_;
    std::uint64_t seed_ = 0;
    std::filesystem::path profileDir_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<engine::World> world_;
    std::unique_ptr<Frontend> frontend_;
    double screenshotDue_ = -1;  // game time the screenshot is due (-1: not yet known)
    bool screenshotTaken_ = false;
    bool fastForwardDone_ = false;  // --fast-until's event came: the window paces and draws
    bool nicknamePanelSeen_ = false;
};

}  // namespace dv::game
