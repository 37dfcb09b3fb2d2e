#include "game/client/client_app.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/main_loop.h"
#include "engine/milestones.h"
#include "game/client/autopilot.h"
#include "game/scenes/scenes.h"
#include "services/endpoints.h"
#include "services/web/web_request.h"

namespace dv::game {

namespace {
std::uint64_t seedOf(const ClientOptions& o) {
    if (o.seed != 0) return o.seed;
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

// Blocks until the answer arrives: used once at start, before the first frame.
services::WebResponse waitFor(const engine::Async<services::WebResponse>& answer) {
    while (!answer.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return answer.value();
}
}  // namespace

ClientApp::ClientApp(ClientOptions options) : options_(std::move(options)) {
    engine::WorldConfig config;
    config.name = "world";
    config.seed = seedOf(options_);
    config.profileDir = std::filesystem::path(options_.profileDir.empty() ? "profile" : options_.profileDir);
    config.deviceLanguage = options_.deviceLanguage;
    world_ = std::make_unique<engine::World>(config);
}

ClientApp::~ClientApp() = default;

bool ClientApp::fetchEndpoints() {
    auto& endpoints = world_->system<services::ServiceEndpoints>();
    endpoints.backendUrl = options_.server;
    endpoints.timeUrl = options_.server + "/time";
    auto answer = waitFor(services::webGet(options_.server + "/v1/endpoints", 5.0));
    if (!answer.ok) {
        log::error("client", "cannot reach the backend at {}: {}", options_.server, answer.error);
        return false;
    }
    auto json = nlohmann::json::parse(answer.body, nullptr, false);
    if (!json.is_object()) {
        log::error("client", "unreadable endpoints from {}", options_.server);
        return false;
    }
    endpoints.relayAddress = json.value("relay", "");
    endpoints.chatAddress = json.value("chat", "");
    std::string time = json.value("time", "");
    if (!time.empty()) endpoints.timeUrl = time;
    log::info("client", "backend {} relay {} chat {}", options_.server, endpoints.relayAddress, endpoints.chatAddress);
    return true;
}

int ClientApp::run() {
    if (!options_.headless) log::info("client", "no window in this build yet; running headless");
    if (!fetchEndpoints()) return 2;

    engine::World& w = *world_;
    auto& milestones = w.system<engine::Milestones>();
    milestones.listen([](const std::string& name) { log::info("client", "event {}", name); });
    w.scenes().onActivated([&milestones](const std::string& name) { milestones.announce(name); });
    registerScenes(w);
    if (options_.autopilot) w.system<Autopilot>().enable();

    std::string first = options_.scene.empty() ? kOpeningScene : options_.scene;
    if (w.scenes().buildIndex(first) < 0) {
        log::error("client", "no scene named {}", first);
        return 2;
    }
    w.scenes().load(first);

    engine::MainLoop loop(w, {options_.frameSeconds, options_.realtime});
    const std::string& until = options_.until;
    bool reached = loop.runUntil([&] { return !until.empty() && milestones.reached(until); }, options_.maxSeconds);
    w.quit();
    if (reached) return 0;
    if (until.empty() && w.app().quitRequested()) return 0;
    if (w.app().quitRequested()) log::error("client", "stopped before {}: the game quit", until);
    else log::error("client", "stopped before {}: {} seconds passed", until, options_.maxSeconds);
    return 1;
}

}  // namespace dv::game
