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

namespace dv::game {

class ClientApp {
public:
    explicit ClientApp(ClientOptions options);
    ~ClientApp();
    // Runs the client; returns the process exit code (0: the --until event happened, or the
    // player quit when no event was asked for).
    int run();
    engine::World& world() { return *world_; }

private:
    bool fetchEndpoints();
    bool loadData();
    void holdHeadlessSpeed(double gameSeconds);
    ClientOptions options_;
    std::uint64_t seed_ = 0;
    std::filesystem::path profileDir_;
    std::chrono::steady_clock::time_point started_;
    std::unique_ptr<engine::World> world_;
};

}  // namespace dv::game
