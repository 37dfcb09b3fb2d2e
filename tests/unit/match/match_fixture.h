#pragma once
// Client worlds in the real race (or tutorial) scene against the real relay core on one
// simulated network, stepped together at a fixed frame. Each player has a profile (nickname,
// rank, wins), its preferences (character, skin, dog tag, language, sound) and a relay ticket;
// the scene connects by itself through StartAnim, as in the game.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/world.h"
#include "game/interface/intro_controller.h"
#include "game/networking/intro_player_info.h"
#include "game/match/network_initiate.h"
#include "game/networking/player_model_assigner.h"
#include "protocol/sim_network.h"
#include "server/relay/in_process.h"
#include "services/net/network.h"

namespace dv::testing {

namespace net = dv::services::net;

struct PlayerSetup {
    std::string nickname;
    std::string character = "eva";
    int skin = 0;
    int dogtag = 0;
    int rank = 3;
    int wins = 0;
    std::string language = "ENG";
    std::string sound = "on";
    std::uint64_t seed = 0;  // 0: one of the nickname's own
};

struct MatchClient {
    PlayerSetup setup;
    std::unique_ptr<engine::World> world;
    net::Network* net = nullptr;
    protocol::ClientTransport* transport = nullptr;  // the latest one the network made
    std::vector<std::string> lines;                  // "tag: text" of every log line of this world
    std::vector<std::string> errors;                 // the error lines among them

    NetworkInitiate& match() const { return *NetworkInitiate::Shared(*world); }
    IntroController& intro() const { return *IntroController::Shared(*world); }
    bool inRoom() const { return net->inRoom(); }
    int actor() const { return net->localActorNumber(); }
    // The runner roots this world shows (its own and everyone else's), by view id of the root.
    std::vector<PlayerModelAssigner*> runners() const;
    PlayerModelAssigner* runnerWithView(int viewId) const;
    // Lines of this world that contain `text`, in order.
    std::vector<std::string> linesWith(const std::string& text) const;
    bool saw(const std::string& text) const { return !linesWith(text).empty(); }
};

class MatchCluster {
  public:
    explicit MatchCluster(std::uint64_t seed = 1, protocol::LinkConditions conditions = {});
    ~MatchCluster();

    protocol::SimNetwork sim;
    server::relay::InProcessRelay relay;
    std::vector<std::unique_ptr<MatchClient>> clients;
    double dt = 0.02;
    double time = 0;  // seconds stepped so far

    // A player whose world loads `scene` at once ("SampleScene1" by default; "" loads none).
    MatchClient& add(PlayerSetup setup, const std::string& scene = "SampleScene1");
    // Runs `fn` on each world right after the scene is built (before its first tick).
    std::function<void(MatchClient&)> beforeStart;

    void step();
    void run(double seconds);
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 60);
    // Runs until the client is in a room (it connects by itself 1.1 s after the scene starts).
    bool untilInRoom(MatchClient& c, double maxSeconds = 30) {
        return runUntil([&] { return c.inRoom(); }, maxSeconds);
    }
};

// The player's view of one runner: its character model and skin names as dressed ("" before).
struct Dressing {
    std::string model;
    std::string skin;
    bool isBot = false;
    bool operator==(const Dressing&) const = default;
};
Dressing dressingOf(const PlayerModelAssigner& runner);

}  // namespace dv::testing
