#pragma once
// Client worlds with a small race scene each - lane markers, "Network" with NetworkInitiate,
// "Game Master" with the HUD's skill buttons, the boss, in the tutorial the tutorial scene's cards
// and prompts (TutorialContainer) and, when asked, the course from data/course - against the
// real relay core on one simulated network. Runners
// are spawned through Network::instantiate of the match's runner template, as the match does.
// The match room's own search is switched off: the fixture joins the room itself.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/match/network_initiate.h"
#include "game/player/player_controller.h"
#include "game/player/runner_events.h"
#include "protocol/sim_network.h"
#include "server/relay/in_process.h"
#include "services/net/network.h"

namespace dv::testing {

namespace net = dv::services::net;

struct FixtureOptions {
    bool tutorial = false;
    bool course = false;  // the race (or tutorial) course of data/course
    std::string character = "eva";
    std::string sound = "on";
    std::uint64_t seed = 0;  // 0: one of the client's name
    std::vector<std::string> dogtags;  // the match data's dog-tag list; empty: the minimal one
    int dogtag = 0;                    // the "DogtagNumber" preference
};

struct RaceClient {
    std::string name;
    std::unique_ptr<engine::World> world;
    net::Network* net = nullptr;
    std::vector<std::string> errors;
    std::vector<std::string> lines;

    NetworkInitiate& match() const { return *NetworkInitiate::Shared(*world); }
    game::RunnerEvents& events() const { return world->system<game::RunnerEvents>(); }
    Player_Controller* local() const { return Player_Controller::Shared(*world); }
    // The runner (controller) with this view id on this client, or null.
    Player_Controller* runnerWithView(int viewId) const;
    std::vector<Player_Controller*> runners() const;
    engine::SceneObject& find(const std::string& name) const;
    bool saw(const std::string& text) const;
    // Errors other than those containing any of `allowed`.
    std::vector<std::string> errorsExcept(const std::vector<std::string>& allowed) const;
};

class RaceCluster {
public:
    explicit RaceCluster(std::uint64_t seed = 1);
    ~RaceCluster();

    protocol::SimNetwork sim;
    server::relay::InProcessRelay relay;
    std::vector<std::unique_ptr<RaceClient>> clients;
    double dt = 0.02;

    // A client with its scene, connected and in the room "race" (the first creates it).
    RaceClient& add(const std::string& name, FixtureOptions options = {});
    // Spawns the client's runner at the start of its place and runs until every client shows
    // it dressed and started. A bot (place > 0) is spawned by `owner` as the master does.
    Player_Controller& spawnRunner(RaceClient& owner, int botPlace = 0);

    void step();
    void run(double seconds);
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 10);
    // Physics steps of the client worlds, exactly.
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
};

// A trigger volume with this tag and name around the runner (at its feet, `ahead` units in
// front), so the runner's volume enters it at the next physics step.
engine::SceneObject& volumeAt(Player_Controller& runner, const std::string& tag, const std::string& name = "",
                              float ahead = 0, engine::Vec3 size = {1.6f, 2.0f, 0.6f});

}  // namespace dv::testing
