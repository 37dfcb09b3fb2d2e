#include "game/client/client_app.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <limits>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/main_loop.h"
#include "engine/milestones.h"
#include "engine/ui/fade_group.h"
#include "game/account/login_manager.h"
#include "game/account/nickname_filter.h"
#include "game/account/account_services.h"
#include "game/account/platform_account_services.h"
#include "game/client/autopilot.h"
#include "base/data_paths.h"
#include "game/client/leave_pilot.h"
#include "game/client/menu_pilot.h"
#include "game/client/opening_pilot.h"
#include "game/client/race_pilot.h"
#include "game/client/results_pilot.h"
#include "game/client/scene_bootstrap.h"
#include "game/client/tutorial_pilot.h"
#include "game/client/until_watch.h"
#include "game/containers/game_texts.h"
#include "game/daily/daily_data.h"
#include "game/menu/menu_data.h"
#include "game/networking/match_data.h"
#include "game/scenes/scenes.h"
#include "contract/json.h"
#include "game/store/store_catalogue.h"
#include "game/track/course_data.h"
#include "services/ads/ad_stand_in.h"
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

// The server's current prices onto the catalogue's tiles (an operator may have changed some since
// the seed); without an answer the tiles keep the catalogue's prices, which the server seeded.
void ClientApp::fetchPrices() {
    auto answer = waitFor(world_->system<services::WebRequests>().get(options_.server + "/v1/prices", 5.0));
    auto table = answer.ok ? contract::Json::parse(answer.body, nullptr, false) : contract::Json();
    if (!table.is_object()) {
        log::warning("client", "no price table from {}: the store shows the catalogue's prices", options_.server);
        return;
    }
    applyServerPrices(world_->system<StoreData>().catalogue, table);
}

// Everything the game reads from its data folder, read once here: a folder that lacks a part
// stops the client at the start rather than in the middle of a race.
bool ClientApp::loadData() {
    auto data = findDataDir(options_.dataDir);
    if (!data) {
        log::error("client", "{}", data.error());
        return false;
    }
    const std::filesystem::path& dir = data->path;
    log::info("client", "data {} (from {})", dir.string(), describe(data->origin));
    std::string error;
    if (!world_->system<GameTexts>().load(dir / "texts", error)) {
        log::error("client", "cannot read the text tables: {}", error);
        return false;
    }
    auto& match = world_->system<MatchData>();
    if (!match.load(dir, error)) {
        log::error("client", "cannot read the match data: {}", error);
        return false;
    }
    if (options_.botCountdown) match.spawnBotCountdown = *options_.botCountdown;
    if (!world_->system<StoreData>().load(dir, error)) {
        log::error("client", "cannot read the store catalogue: {}", error);
        return false;
    }
    if (!world_->system<CourseData>().load(dir / "course", error)) {
        log::error("client", "cannot read the course: {}", error);
        return false;
    }
    if (!world_->system<DailyData>().load(dir, error)) {
        log::error("client", "cannot read the daily activities' tables: {}", error);
        return false;
    }
    if (!world_->system<MenuData>().load(dir, error)) {
        log::error("client", "cannot read the menu's settings: {}", error);
        return false;
    }
    if (!world_->system<NicknameFilter>().load(dir / "profanity", error)) {
        log::error("client", "cannot read the nickname filter's word lists ({}); the data folder is incomplete",
                   error);
        return false;
    }
    return true;
}

// Calls already sent when the game ends (the save after a race) still reach the server: the
// backend connection gets a few seconds to finish them before the world goes.
void ClientApp::finishBackendCalls() {
    static constexpr double kFinishSeconds = 5.0;
    auto* services = world_->findSystem<AccountServices>();
    if (!services || !services->client) return;
    if (!services->client->finishPending(kFinishSeconds))
        log::warning("client", "calls to the backend were still under way after {:g} s", kFinishSeconds);
}

// Headless frames run ahead of real time, but at most kHeadlessSpeed times as fast: network
// answers take real time, and a loop spinning through thousands of frames while it waits would
// only burn the machine's cores (and the game time of its timeouts).
void ClientApp::holdHeadlessSpeed(double gameSeconds) {
    using namespace std::chrono;
    static constexpr double kHeadlessSpeed = 20.0;
    double ahead = gameSeconds / kHeadlessSpeed - realSecondsSinceStart();
    if (ahead > 0.001) std::this_thread::sleep_for(duration<double>(ahead));
}

double ClientApp::realSecondsSinceStart() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

bool ClientApp::openWindow() {
    std::string error = "this build of dashvale has no window";
    if (frontend_ && frontend_->open(*world_, error)) return true;
    std::fprintf(stderr, "dashvale: %s; run with --headless to play without a window\n", error.c_str());
    return false;
}

// The ad service's stand-in: how its ads end (--ads; the placeholder waits for the player in a
// window, a headless run watches to the end), the next ad of a kind loading once one has ended
// (as the service does), and "ad-closed" announced.
void ClientApp::connectAds(engine::Milestones& milestones) {
    using services::AdEvent;
    auto& ads = world_->system<services::AdStandIn>();
    ads.setOutcome(options_.adOutcome.value_or(options_.headless ? services::AdOutcome::Complete
                                                                 : services::AdOutcome::Player));
    ads.listen([&ads, &milestones](services::AdKind kind, AdEvent event) {
        if (event != AdEvent::Completed && event != AdEvent::Skipped) return;
        ads.load(kind);
        milestones.announce("ad-closed");
    });
}

// "nickname-panel": the login's nickname panel is open and takes presses (a moment the window's
// tests and screenshots wait for).
void ClientApp::watchNicknamePanel() {
    if (nicknamePanelSeen_) return;
    auto* login = world_->findComponent<LoginManager>();
    auto* panel = login ? login->usernameFader.get() : nullptr;
    if (!panel || !panel->isOpen() || !panel->interactable) return;
    nicknamePanelSeen_ = true;
    world_->system<engine::Milestones>().announce("nickname-panel");
}

// The window's work between two frames: its input for the next frame, the drawing of this one,
// and the screenshot once its moment has come and been drawn.
void ClientApp::betweenWindowFrames(engine::MainLoop& loop) {
    engine::World& w = *world_;
    watchNicknamePanel();
    if (!frontend_->pumpInput()) w.app().requestQuit();
    if (!options_.fastUntil.empty() && !fastForwardDone_) {
        if (!w.system<engine::Milestones>().reached(options_.fastUntil)) {
            holdHeadlessSpeed(static_cast<double>(loop.frames()) * options_.frameSeconds);
            return;
        }
        fastForwardDone_ = true;
        loop.setPace(true);
        log::info("client", "fast-forward over at {}", options_.fastUntil);
    }
    frontend_->draw();
    if (screenshotTaken_ || options_.screenshot.empty()) return;
    if (screenshotDue_ < 0) {
        if (!w.system<engine::Milestones>().reached(options_.screenshotAt)) return;
        screenshotDue_ = w.clock().gameTime() + options_.screenshotDelay;
    }
    if (w.clock().gameTime() + 1e-9 < screenshotDue_) return;
    screenshotTaken_ = true;
    std::string error;
    if (frontend_->screenshot(options_.screenshot, error))
        log::info("client", "screenshot {} at {}", options_.screenshot, options_.screenshotAt);
    else
        log::error("client", "cannot write the screenshot {}: {}", options_.screenshot, error);
}

int ClientApp::run() {
    if (!options_.headless && !openWindow()) return 3;
    if (!fetchEndpoints()) return 2;
    if (!loadData()) return 2;
    fetchPrices();

    engine::World& w = *world_;
    // The device account of a new profile is named like a fresh phone's player.
    useServerAccountServices(w, options_.server, profileDir_, "Runner" + std::to_string(10000 + seed_ % 90000));
    auto& milestones = w.system<engine::Milestones>();
    milestones.listen([](const std::string& name) { log::info("client", "event {}", name); });
    w.scenes().onActivated([&milestones](const std::string& name) { milestones.announce(name); });
    connectAds(milestones);
    registerScenes(w);
    if (options_.autopilot) {
        auto& autopilot = w.system<Autopilot>();
        autopilot.enable();
        addOpeningScenePilot(autopilot, seed_);
        addTutorialPilot(autopilot);
        addRacePilot(autopilot, kRaceScene);
        if (options_.leaveRaceAt) addLeavePilot(autopilot, kRaceScene, *options_.leaveRaceAt);
        bool race = runWantsRace(untilEvents(options_.until));
        if (race || !options_.errands.empty()) addMenuPilot(autopilot, options_.errands, race, options_.races);
        // The results screen is left only by a run that goes on in the menu after its race.
        if (runWantsMenuAfterRace(untilEvents(options_.until))) addResultsPilot(autopilot, kRaceScene);
    }

    std::string first = options_.scene.empty() ? kOpeningScene : options_.scene;
    if (w.scenes().buildIndex(first) < 0) {
        log::error("client", "no scene named {}", first);
        return 2;
    }
    // Straight into a scene past the login: sign in and register first, as the login would.
    if (first == kOpeningScene || first == kLoadingScene) w.scenes().load(first);
    else startWithSignIn(w, first);

    // The window keeps the headless frame length and paces it to real time; it only draws what
    // each frame left.
    bool window = !options_.headless;
    engine::MainLoop loop(w, {options_.frameSeconds, options_.realtime || (window && options_.fastUntil.empty())});
    started_ = std::chrono::steady_clock::now();
    w.setWallClock([this] { return realSecondsSinceStart(); });
    if (window)
        loop.setBetweenFrames([this, &loop] { betweenWindowFrames(loop); });
    else if (!options_.realtime && !options_.uncapped)
        loop.setBetweenFrames([this, &loop] { holdHeadlessSpeed(static_cast<double>(loop.frames()) * options_.frameSeconds); });
    const std::string& until = options_.until;
    UntilWatch untilWatch(until);
    // Uncapped, game time flies while the run waits on the network: its limit is real seconds.
    bool outOfTime = false;
    // With a screenshot asked for, --until waits for it too.
    auto done = [&] {
        if (options_.uncapped && realSecondsSinceStart() > options_.maxSeconds) return outOfTime = true;
        bool any = untilWatch.reached(milestones, w.clock().gameTime());
        return any && (options_.screenshot.empty() || screenshotTaken_);
    };
    double gameLimit = options_.uncapped ? std::numeric_limits<double>::infinity() : options_.maxSeconds;
    bool reached = loop.runUntil(done, gameLimit) && !outOfTime;
    bool quit = w.app().quitRequested();  // before w.quit(), which asks for it too
    w.quit();
    finishBackendCalls();
    if (reached) return 0;
    if (until.empty() && quit) return 0;
    if (quit) log::error("client", "stopped before {}: the game quit", until);
    else log::error("client", "stopped before {}: {:g} seconds passed", until, options_.maxSeconds);
    return 1;
}

}  // namespace dv::game
