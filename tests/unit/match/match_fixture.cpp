/*
 * Builds client worlds and moves them and the simulated network forward in lockstep. add prepares
 * a world in a fixed order: log capture, texts and race data, preferences and profile, network
 * settings, then the scene, which finds all of it in place. step is the one place where time
 * advances; run and runUntil repeat it. The remaining functions read back what a world shows or
 * logged.
 */
#include "match_fixture.h"

#include <algorithm>
#include <filesystem>

#include "game/containers/preference_keys.h"
#include "game/containers/game_texts.h"
#include "game/containers/player_container.h"
#include "game/networking/game_network_view.h"
#include "game/networking/match_data.h"
#include "game/networking/skin_controller.h"
#include "game/scenes/scenes.h"
#include "game/track/course_data.h"

namespace dv::testing {

namespace {
const std::filesystem::path kData = std::filesystem::path(DV_SOURCE_DIR) / "data";

const game::TextTables& shippedTexts() {
    // Loaded on first use and shared by every world in the process. If loading throws, the static
    // stays uninitialised and the next call tries again.
    static const game::TextTables tables = [] {
        std::string error;
        auto t = game::TextTables::load(kData / "texts", error);
        if (!t) throw std::runtime_error("text tables: " + error);
        return *t;
    }();
    return tables;
}

}  // namespace

std::vector<PlayerModelAssigner*> MatchClient::runners() const {
    auto list = world->findComponents<PlayerModelAssigner>();
    // Sorting by view id gives tests a fixed order to compare across worlds. Each runner must have
    // a GameNetworkView on its own object, as the pointer is used unchecked.
    std::sort(list.begin(), list.end(), [](auto* a, auto* b) {
        return a->gameObject().template getComponent<game::GameNetworkView>()->viewId <
               b->gameObject().template getComponent<game::GameNetworkView>()->viewId;
    });
    return list;
}

PlayerModelAssigner* MatchClient::runnerWithView(int viewId) const {
    for (auto* r : runners())
        if (r->gameObject().getComponent<game::GameNetworkView>()->viewId == viewId) return r;
    return nullptr;
}

std::vector<std::string> MatchClient::linesWith(const std::string& text) const {
    std::vector<std::string> out;
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) out.push_back(l);
    return out;
}

// A model or skin that is not there yet leaves its name empty, so a half-dressed runner compares
// unequal to a finished one.
Dressing dressingOf(const PlayerModelAssigner& runner) {
    Dressing d;
    d.isBot = runner.isBot;
    if (auto* model = runner.spawnedMaster.get()) d.model = model->name();
    if (auto* skin = runner.activeSkin()) d.skin = skin->name();
    return d;
}

MatchCluster::MatchCluster(std::uint64_t seed, protocol::LinkConditions conditions)
    : sim(seed, conditions), relay(sim) {}

MatchCluster::~MatchCluster() {
    // Worlds go before the network they use.
    clients.clear();
}

// The reference stays valid as more players are added, because the vector holds pointers and the
// clients themselves do not move.
MatchClient& MatchCluster::add(PlayerSetup setup, const std::string& scene) {
    auto c = std::make_unique<MatchClient>();
    c->setup = setup;
    engine::WorldConfig config;
    config.name = setup.nickname;
    // Without an explicit seed, the same nickname gives the same seed on each call.
    config.seed = setup.seed ? setup.seed : std::hash<std::string>{}(setup.nickname);
    c->world = std::make_unique<engine::World>(config);
    engine::World& w = *c->world;
    MatchClient* raw = c.get();
    // Subscribed before the data loads, so lines logged while loading are kept too. The raw
    // pointer stays good after c is moved into clients.
    w.log().subscribe([raw](const log::Line& l) {
        raw->lines.push_back(l.tag + ": " + l.text);
        if (l.level == log::Level::Error) raw->errors.push_back(l.text);
    });
    w.system<game::GameTexts>().use(shippedTexts());
    std::string error;
    if (!w.system<game::MatchData>().load(kData, error)) throw std::runtime_error("match data: " + error);
    // The program reads the course at its start; a scene only builds what was read.
    if (!w.system<game::CourseData>().load(kData / "course", error)) throw std::runtime_error("course: " + error);

    auto& prefs = w.prefs();
    PrefKeys::set(prefs, PrefKeys::Language, setup.language);
    PrefKeys::set(prefs, PrefKeys::CharacterName, setup.character);
    PrefKeys::set(prefs, PrefKeys::SkinNumber, setup.skin);
    PrefKeys::set(prefs, PrefKeys::DogtagNumber, setup.dogtag);
    PrefKeys::set(prefs, PrefKeys::Sound, setup.sound);
    PrefKeys::set(prefs, PrefKeys::Music, "on");
    auto& player = w.createObject("Player").addComponent<PlayerContainer>();
    player.playerProfile.nickname = setup.nickname;
    player.playerProfile.playerRank = setup.rank;
    player.playerProfile.playerData["total_wins"] = setup.wins;

    c->net = &w.system<net::Network>();
    // Runs whenever the network asks for a transport, so after a reconnect raw->transport points
    // to the new one. The network receives the ownership; the client keeps only the plain pointer.
    c->net->setTransportFactory([this, raw] {
        auto t = sim.openClient();
        raw->transport = t.get();
        return t;
    });
    c->net->setSettings({relay.address(), "", setup.nickname, setup.nickname,
                         relay.ticketFor(setup.nickname, setup.nickname), 10, ""});
    game::registerScenes(w);
    // With an empty scene name beforeStart does not run either. When it does run, the client is
    // not yet in clients, so the hook must use its argument.
    if (!scene.empty()) {
        w.scenes().load(scene);
        if (beforeStart) beforeStart(*c);
    }
    clients.push_back(std::move(c));
    return *clients.back();
}

void MatchCluster::step() {
    // The network moves first, so what it delivers in this step is there for the worlds' ticks.
    // Clients tick in the order they were added.
    sim.step(dt);
    for (auto& c : clients) c->world->tick(dt);
    time += dt;
}

void MatchCluster::run(double seconds) {
    // The small tolerance stops rounding in the summed t from adding a step: 1.5 s at 0.02 is 75
    // steps, not 76.
    for (double t = 0; t < seconds - 1e-9; t += dt) step();
}

bool MatchCluster::runUntil(const std::function<bool()>& done, double maxSeconds) {
    // The condition is tested before each step, so one that already holds costs no time. The last
    // test after the loop catches a condition met by the final step.
    for (double t = 0; t < maxSeconds; t += dt) {
        if (done()) return true;
        step();
    }
    return done();
}

}  // namespace dv::testing
