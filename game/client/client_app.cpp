#include "game/client/client_app.h"

#include <chrono>
#include <cstdio>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/main_loop.h"
#include "engine/milestones.h"
#include "game/account/nickname_filter.h"
#include "game/account/platform_account_services.h"
#include "game/client/autopilot.h"
#include "game/client/data_paths.h"
#include "game/client/opening_pilot.h"
#include "game/client/scene_bootstrap.h"
#include "game/containers/game_texts.h"
#include "game/networking/match_data.h"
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
    config.seed = seed_ = seedOf(options_);
    config.profileDir = profileDir_ =
        std::filesystem::path(options_.profileDir.empty() ? "profile" : options_.profileDir);
    config.deviceLanguage = options_.deviceLanguage;
    world_ = std::make_unique<engine::World>(config);
}

ClientApp::~ClientApp() = default;

bool ClientApp::fetchEndpoints() {
    auto& endpoints = world_->system<services::ServiceEndpoints>();
    endpoints.backendUrl = options_.server;
    endpoints.timeUrl = options_.server + "/time";
    auto answer = waitFor(world_->system<services::WebRequests>().get(options_.server + "/v1/endpoints", 5.0));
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

bool ClientApp::loadData() {
    auto texts = findAbove(programDir(), "data/texts");
    std::string error;
    if (!texts || !world_->system<GameTexts>().load(*texts, error)) {
        log::error("client", "cannot read the text tables: {}", texts ? error : "no data/texts above the program");
        return false;
    }
    auto& match = world_->system<MatchData>();
    if (!match.load(texts->parent_path(), error)) {
        log::error("client", "cannot read the match data: {}", error);
        return false;
    }
    if (options_.botCountdown) match.spawnBotCountdown = *options_.botCountdown;
    auto lists = findAbove(programDir(), "data/profanity");
    if (!lists || !world_->system<NicknameFilter>().load(*lists, error)) {
        log::error("client", "cannot read the nickname filter's word lists ({}); the data folder is incomplete",
                   lists ? error : "no data/profanity above the program");
        return false;
    }
    return true;
}

// Headless frames run ahead of real time, but at most kHeadlessSpeed times as fast: network
// answers take real time, and a loop spinning through thousands of frames while it waits would
// only burn the machine's cores (and the game time of its timeouts).
void ClientApp::holdHeadlessSpeed(double gameSeconds) {
    using namespace std::chrono;
    static constexpr double kHeadlessSpeed = 20.0;
    double realSeconds = duration<double>(steady_clock::now() - started_).count();
    double ahead = gameSeconds / kHeadlessSpeed - realSeconds;
    if (ahead > 0.001) std::this_thread::sleep_for(duration<double>(ahead));
}

int ClientApp::run() {
    if (!options_.headless) log::info("client", "no window in this build yet; running headless");
    if (!fetchEndpoints()) return 2;
    if (!loadData()) return 2;

    engine::World& w = *world_;
    // The device account of a new profile is named like a fresh phone's player.
    useServerAccountServices(w, options_.server, profileDir_, "Runner" + std::to_string(10000 + seed_ % 90000));
    auto& milestones = w.system<engine::Milestones>();
    milestones.listen([](const std::string& name) { log::info("client", "event {}", name); });
    w.scenes().onActivated([&milestones](const std::string& name) { milestones.announce(name); });
    registerScenes(w);
    if (options_.autopilot) {
        auto& autopilot = w.system<Autopilot>();
        autopilot.enable();
        addOpeningScenePilot(autopilot, seed_);
    }

    std::string first = options_.scene.empty() ? kOpeningScene : options_.scene;
    if (w.scenes().buildIndex(first) < 0) {
        log::error("client", "no scene named {}", first);
        return 2;
    }
    // Straight into a scene past the login: sign in and register first, as the login would.
    if (first == kOpeningScene || first == kLoadingScene) w.scenes().load(first);
    else startWithSignIn(w, first);

    engine::MainLoop loop(w, {options_.frameSeconds, options_.realtime});
    started_ = std::chrono::steady_clock::now();
    if (!options_.realtime)
        loop.setBetweenFrames([this, &loop] { holdHeadlessSpeed(static_cast<double>(loop.frames()) * options_.frameSeconds); });
    const std::string& until = options_.until;
    bool reached = loop.runUntil([&] { return !until.empty() && milestones.reached(until); }, options_.maxSeconds);
    w.quit();
    if (reached) return 0;
    if (until.empty() && w.app().quitRequested()) return 0;
    if (w.app().quitRequested()) log::error("client", "stopped before {}: the game quit", until);
    else log::error("client", "stopped before {}: {:g} seconds passed", until, options_.maxSeconds);
    return 1;
}

}  // namespace dv::game
