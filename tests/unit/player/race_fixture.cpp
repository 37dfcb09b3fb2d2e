/*
 * Builds one engine world per test client and plays them all on a single simulated network in
 * simulated time. Adding a client fills its world with a small race scene, joins it to a room
 * through the in-process relay, and hands back a reference that stays valid while the cluster
 * lives. Spawning a runner instantiates the registered template over that network and waits until
 * each client has it started. Everything advances through one step function, so waits are counted
 * in simulated seconds, and a wait that runs out during setup throws instead of failing an
 * assertion.
 */
#include "race_fixture.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "game/containers/dogtag_container.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/preference_keys.h"
#include "game/containers/player_container.h"
#include "game/enemy/boss_controller.h"
#include "game/interface/end_manager.h"
#include "game/interface/interface_controller.h"
#include "game/networking/game_network_view.h"
#include "game/networking/match_data.h"
#include "game/networking/player_model_assigner.h"
#include "game/match/runner_template.h"
#include "game/player/demo_script_swipe.h"
#include "game/scenes/match_scene.h"
#include "game/scenes/tutorial_scene.h"
#include "game/track/course_builder.h"
#include "game/track/course_data.h"

namespace dv::testing {

namespace {
const std::filesystem::path kCourse = std::filesystem::path(DV_SOURCE_DIR) / "data" / "course";

// The race scene's own HUD, on "Game Master"'s InterfaceController and the scene's interface
// container, with the loading cover the rest of the scene would bring; in the tutorial the
// tutorial scene's cards and prompts on TutorialContainer.
void hudAndTutorial(engine::World& w, bool tutorial) {
    game::buildHud(w, 505.0f);
    if (tutorial) game::buildTutorialInterface(w);
    auto& cover = w.createObject("GameplayLoadingFade").addComponent<engine::FadeGroup>(0.0f);
    GameplayInterfaceContainer::Shared(w)->loadingFade = &cover;
}

// Fills an empty world. The match data comes first because the runner template and the dog tag
// pictures are both made from it, so a tag list given in the options has to be in place before
// either.
void scene(engine::World& w, const FixtureOptions& o) {
    auto& data = w.system<game::MatchData>();
    data.useMinimal();
    if (!o.dogtags.empty()) data.dogtags = o.dogtags;
    game::registerRunnerTemplate(w, data);
    // The dog tags' pictures, as the match scene makes them from the match data.
    auto& tags = w.createObject("DogtagContainer").addComponent<DogtagContainer>();
    for (const auto& name : data.dogtags) tags.dogtagList.push_back(DogtagContainer::pictureOf(name));
    const float lanes[] = {0.65f, 2.751999f, 4.85f};
    for (int i = 0; i < 3; ++i) w.createObject("Lane " + std::to_string(i + 1)).transform.localPosition = {lanes[i], 0, 0};

    auto& gm = w.createObject("Game Master");
    // The view ids 1 (network), 2 (game master) and 3 (boss) are fixed and come out the same in
    // each client's world, so new scene objects with a view need an id of their own.
    gm.addComponent<game::GameNetworkView>(game::ViewKind::GameMaster, 2);
    gm.addComponent<InterfaceController>();
    gm.addComponent<EndManager>();
    hudAndTutorial(w, o.tutorial);

    auto& root = w.createObject("DarkMageRoot");
    root.transform.localPosition = {2.75f, 3.0f, 20.0f};
    auto& mage = w.createObject("DarkMage", &root);
    mage.setTag("Boss");
    mage.setActive(false);
    mage.addComponent<game::GameNetworkView>(game::ViewKind::Boss, 3);
    mage.addComponent<BossController>();
    w.createObject("BossTarget", &mage).setTag("BossTarget");

    auto& network = w.createObject("Network");
    network.addComponent<game::GameNetworkView>(game::ViewKind::Network, 1);
    auto& match = network.addComponent<NetworkInitiate>(o.tutorial);
    match.playerPrefab = game::kRunnerTemplate;
    match.autoSpawnPlayer = false;
    match.isLocalPlayerSpawned = true;    // the fixture runs the match itself
    match.isTutorialIntroStarted = true;
    match.Boss = &mage;
    // With the component off the callback list, connecting and joining in add() doesn't set off
    // its own reactions to network events.
    w.system<net::Network>().removeCallbackTarget(match);

    if (o.course) {
        std::string error;
        if (!w.system<game::CourseData>().load(kCourse, error)) throw std::runtime_error("course: " + error);
        if (!game::buildCourse(w, o.tutorial)) throw std::runtime_error("course not built");
        w.createObject("SwipeInput").addComponent<DemoScriptSwipe>();
    } else {
        w.createObject("SwipeInput").addComponent<DemoScriptSwipe>();
        auto& road = w.createObject("Road");
        road.setTag("Road");
        // The box is centred half its height below zero, so its top lies at y = 0. Along z it
        // reaches from -50 to 650 and along x from -1.75 to 7.25, which covers the three lanes at
        // 0.65 to 4.85.
        road.transform.localPosition = {2.75f, -0.5f, 300.0f};
        road.addComponent<engine::BoxCollider>(engine::Vec3{9.0f, 1.0f, 700.0f});
    }
}
}  // namespace

Player_Controller* RaceClient::runnerWithView(int viewId) const {
    for (auto* r : runners())
        if (r->viewId() == viewId) return r;
    return nullptr;
}

std::vector<Player_Controller*> RaceClient::runners() const { return world->findComponents<Player_Controller>(); }

engine::SceneObject& RaceClient::find(const std::string& name) const {
    // Destroyed objects can still be in the list and are passed over. Of several objects with one
    // name the first wins, and a missing one throws, since a reference can't be null.
    for (auto& o : world->objects())
        if (!o->destroyed() && o->name() == name) return *o;
    throw std::runtime_error("no object " + name);
}

// Searches the stored "tag: text" form, so a match may also lie in the tag.
bool RaceClient::saw(const std::string& text) const {
    for (auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::vector<std::string> RaceClient::errorsExcept(const std::vector<std::string>& allowed) const {
    std::vector<std::string> out;
    for (auto& e : errors) {
        bool ok = false;
        // Substring match on the bare text, without the log tag. An empty string in the list would
        // allow every error.
        for (auto& a : allowed) ok = ok || e.find(a) != std::string::npos;
        if (!ok) out.push_back(e);
    }
    return out;
}

RaceCluster::RaceCluster(std::uint64_t seed) : sim(seed), relay(sim) {}

// Destroys the worlds while the simulated network and the relay they talk through still exist.
RaceCluster::~RaceCluster() { clients.clear(); }

RaceClient& RaceCluster::add(const std::string& name, FixtureOptions options) {
    auto c = std::make_unique<RaceClient>();
    c->name = name;
    engine::WorldConfig config;
    config.name = name;
    config.seed = options.seed ? options.seed : std::hash<std::string>{}(name);
    c->world = std::make_unique<engine::World>(config);
    engine::World& w = *c->world;
    // The object stays at the same address when its unique_ptr moves into the list, so the log
    // callback and the caller can keep this pointer.
    RaceClient* raw = c.get();
    // Subscribed before the scene is built, so that messages logged during the build are kept too.
    w.log().subscribe([raw](const log::Line& l) {
        raw->lines.push_back(l.tag + ": " + l.text);
        if (l.level == log::Level::Error) raw->errors.push_back(l.text);
    });
    auto& prefs = w.prefs();
    PrefKeys::set(prefs, PrefKeys::Language, "ENG");
    PrefKeys::set(prefs, PrefKeys::CharacterName, options.character);
    PrefKeys::set(prefs, PrefKeys::SkinNumber, 0);
    PrefKeys::set(prefs, PrefKeys::DogtagNumber, options.dogtag);
    PrefKeys::set(prefs, PrefKeys::Sound, options.sound);
    PrefKeys::set(prefs, PrefKeys::Music, "on");
    w.createObject("Player").addComponent<PlayerContainer>().playerProfile.nickname = name;

    c->net = &w.system<net::Network>();
    c->net->setTransportFactory([this] { return sim.openClient(); });
    c->net->setSettings({relay.address(), "", name, name, relay.ticketFor(name, name), 10, ""});
    scene(w, options);
    // Has to come before connecting: step() ticks only the worlds in this list, and the wait below
    // would otherwise run out with this client standing still.
    clients.push_back(std::move(c));
    raw->net->connectUsingSettings();
    if (!runUntil([raw] { return raw->net->isConnectedAndReady(); })) throw std::runtime_error(name + " not connected");
    net::RoomOptions room;
    // A tutorial client gets a room of its own, named after it; the others share "race", which
    // holds three.
    room.maxPlayers = options.tutorial ? 1 : 3;
    raw->net->joinOrCreateRoom(options.tutorial ? "tutorial-" + name : "race", room);
    if (!runUntil([raw] { return raw->net->inRoom(); })) throw std::runtime_error(name + " not in the room");
    step();
    return *raw;
}

Player_Controller& RaceCluster::spawnRunner(RaceClient& owner, int botPlace) {
    int place = botPlace > 0 ? botPlace : owner.net->localActorNumber();
    // Places count from 1 and the array from 0: bot place 2 takes index 1, while actor number 5 is
    // clamped to 3 and takes index 2. A bot given the place of a client's actor number starts on
    // the same x.
    float x = NetworkInitiate::kStartX[static_cast<std::size_t>(std::clamp(place, 1, 3) - 1)];
    auto* root = owner.net->instantiate(game::kRunnerTemplate, {x, NetworkInitiate::kStartY, NetworkInitiate::kStartZ},
                                        engine::Quat::identity());
    if (!root) throw std::runtime_error("runner not instantiated");
    auto* assigner = root->getComponent<PlayerModelAssigner>();
    int rootView = root->getComponent<game::GameNetworkView>()->viewId;
    // Set before the next step, so no world has ticked yet when the bot's values go in.
    if (botPlace > 0) {
        assigner->isBot = true;
        assigner->botNumber = botPlace;
        assigner->characterNameLocal = "igor";
        assigner->characterNickname = "Bot" + std::to_string(botPlace);
    }
    // The dressed runner's view follows the root's on every client.
    auto shown = [&] {
        // Each client must have a started runner whose parent assigner carries the root's view id;
        // one client without it keeps the wait going.
        for (auto& c : clients) {
            bool found = false;
            for (auto* r : c->runners())
                if (r->started()) {
                    auto* a = r->gameObject().getComponentInParent<PlayerModelAssigner>();
                    auto* v = a ? a->gameObject().getComponent<game::GameNetworkView>() : nullptr;
                    found = found || (v && v->viewId == rootView);
                }
            if (!found) return false;
        }
        return true;
    };
    if (!runUntil(shown)) throw std::runtime_error("runner not shown everywhere");
    for (auto* r : owner.runners()) {
        auto* a = r->gameObject().getComponentInParent<PlayerModelAssigner>();
        // Other runners may exist in the owner's world, so the new one is picked by its assigner's
        // identity.
        if (a == assigner) return *r;
    }
    throw std::runtime_error("runner lost");
}

void RaceCluster::step() {
    // The network moves first, then the worlds tick in the order they were added, all by the same
    // dt.
    sim.step(dt);
    for (auto& c : clients) c->world->tick(dt);
}

void RaceCluster::run(double seconds) {
    // The small margin absorbs rounding in the summed time, which could otherwise add a step.
    // Partial steps round up: at dt 0.02, run(0.03) makes two steps.
    for (double t = 0; t < seconds - 1e-9; t += dt) step();
}

bool RaceCluster::runUntil(const std::function<bool()>& done, double maxSeconds) {
    // The condition is tested before each step, so one that already holds costs no time, and once
    // more after the last step.
    for (double t = 0; t < maxSeconds; t += dt) {
        if (done()) return true;
        step();
    }
    return done();
}

engine::SceneObject& volumeAt(Player_Controller& runner, const std::string& tag, const std::string& name, float ahead,
                              engine::Vec3 size) {
    auto& w = runner.world();
    auto& o = w.createObject(name.empty() ? tag : name);
    o.setTag(tag);
    auto p = runner.transform().position();
    // Placed once from the runner's current position; it doesn't follow. Raising the centre by 1
    // puts the bottom of the default 2-high box at the runner's feet. With ahead = 5 and the
    // default depth of 0.6 it spans 4.7 to 5.3 in front.
    o.transform.localPosition = {p.x, p.y + 1.0f, p.z + ahead};
    o.addComponent<engine::BoxCollider>(size, true);
    return o;
}

}  // namespace dv::testing
