/*
 * Builds a small multiplayer set-up inside one process, so that tests can drive real network code
 * without sockets or waiting. Cluster::add gives each user a world whose transports come from the
 * shared simulated network, and starts the connection unless told otherwise. Time moves only
 * through step, which advances the network and then every world; run, runUntil and gather are
 * built on it. What a world hears ends up as text in its Recorder, and its error lines in
 * Client::errors, where tests read them.
 */
#pragma once
// Several client worlds and the real relay core on one simulated network, stepped together at a
// fixed frame. Each world has a "Network" object with scene view 5 and a Recorder that writes
// every callback and call it hears into its log.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/world.h"
#include "protocol/sim_network.h"
#include "server/relay/in_process.h"
#include "services/net/network.h"

namespace dv::testing {

namespace net = dv::services::net;

// The wording of the log lines is what tests compare against, so changing a format here changes
// what they must expect.
class Recorder : public engine::Component, public net::NetworkCallbacks, public net::RpcReceiver {
  public:
    std::vector<std::string> log;

    void onCreate() override {
        world().system<net::Network>().addCallbackTarget(*this);
        // Binds the name a remote call carries to the member that handles it, so the string has to
        // match the one the sender uses.
        rpc("Say", &Recorder::Say);
        rpc("Score", &Recorder::Score);
        rpc("Mixed", &Recorder::Mixed);
    }
    void Say(std::string text) { log.push_back("Say " + text); }
    void Score(int points, float factor) { log.push_back(fmt::format("Score {} {}", points, factor)); }
    // Takes one argument of each of four types, to show that they arrive intact and in order.
    // Mixed("a", 1, 0.5f, true) logs "Mixed a 1 0.5 true".
    void Mixed(std::string s, int i, float f, bool b) {
        log.push_back(fmt::format("Mixed {} {} {} {}", s, i, f, b));
    }

    void onConnectedToMaster() override { log.push_back("connected"); }
    void onDisconnected(net::DisconnectCause c) override {
        log.push_back(std::string("disconnected ") + net::causeName(c));
    }
    void onCreatedRoom() override { log.push_back("created"); }
    void onCreateRoomFailed(net::ReturnCode, const std::string& m) override {
        log.push_back("create failed " + m);
    }
    void onJoinedRoom() override { log.push_back("joined"); }
    void onJoinRoomFailed(net::ReturnCode, const std::string& m) override {
        log.push_back("join failed " + m);
    }
    void onJoinRandomFailed(net::ReturnCode, const std::string& m) override {
        log.push_back("random failed " + m);
    }
    void onLeftRoom() override { log.push_back("left"); }
    void onPlayerEnteredRoom(const net::Player& p) override {
        log.push_back(fmt::format("entered {}", p.actorNumber));
    }
    // Another player's departure reads "player left 2", so it cannot be mistaken for the plain
    // "left" of this client.
    void onPlayerLeftRoom(const net::Player& p) override {
        log.push_back(fmt::format("player left {}", p.actorNumber));
    }
    void onMasterClientSwitched(const net::Player& p) override {
        log.push_back(fmt::format("master {}", p.actorNumber));
    }
    void onRoomPropertiesResult(std::uint32_t, net::ReturnCode c) override {
        log.push_back(std::string("properties ") + protocol::relay::returnCodeName(c));
    }
    // Writes one line per friend, so an empty list leaves no trace in the log.
    void onFriendListUpdate(const std::vector<net::FriendInfo>& list) override {
        for (auto& f : list)
            log.push_back(fmt::format("friend {} {} {} {}", f.userId, f.isOnline, f.isInRoom, f.room));
    }

    // Compares whole lines: "entered 2" is not found by asking for "entered".
    bool saw(const std::string& line) const {
        for (auto& l : log)
            if (l == line) return true;
        return false;
    }
    // The lines that start with `prefix`, in order.
    std::vector<std::string> lines(const std::string& prefix) const {
        std::vector<std::string> out;
        // rfind with position 0 can match only at the very start, so a prefix further inside the
        // line does not count.
        for (auto& l : log)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
};

// The world owns the network, recorder and view that the raw pointers name, so they are valid only
// as long as it lives.
struct Client {
    std::string user;
    std::unique_ptr<engine::World> world;
    net::Network* net = nullptr;
    Recorder* rec = nullptr;
    net::NetworkView* view = nullptr;                // scene view 5 on "Network"
    std::vector<std::string> errors;                 // error lines of this world's log
    protocol::ClientTransport* transport = nullptr;  // the latest one Network made
};

class Cluster {
  public:
    explicit Cluster(std::uint64_t seed = 1, protocol::LinkConditions conditions = {})
        : sim(seed, conditions), relay(sim) {}

    // Members are built in this order and destroyed in reverse. The relay needs the network to
    // exist first, and the clients' worlds go before both.
    protocol::SimNetwork sim;
    server::relay::InProcessRelay relay;
    // Held by pointer so that the references add returns stay valid when the vector grows.
    std::vector<std::unique_ptr<Client>> clients;
    // Set it before calling add, since worlds already made are not revisited.
    std::function<void(engine::World&)> setup;  // runs on each new world (templates, say)

    Client& add(const std::string& user, bool connect = true) {
        auto c = std::make_unique<Client>();
        c->user = user;
        engine::WorldConfig config;
        config.name = user;
        config.seed = 7;
        c->world = std::make_unique<engine::World>(config);
        // The lambdas below keep this pointer. It survives the move into clients because only the
        // owner changes, not the object's address.
        Client* raw = c.get();
        c->world->log().subscribe([raw](const log::Line& l) {
            if (l.level == log::Level::Error) raw->errors.push_back(l.text);
        });
        c->net = &c->world->system<net::Network>();
        // Runs whenever the network asks for a transport, so after a reconnect the transport field
        // names the new one.
        c->net->setTransportFactory([this, raw] {
            auto t = sim.openClient();
            raw->transport = t.get();
            return t;
        });
        c->net->setSettings({relay.address(), "", user, user, relay.ticketFor(user, user), 10, ""});
        if (setup) setup(*c->world);
        auto& obj = c->world->createObject("Network");
        c->view = &obj.addComponent<net::NetworkView>();
        // The same id in every world, so a call sent through this view finds its counterpart in
        // the others.
        c->view->viewId = 5;
        c->rec = &obj.addComponent<Recorder>();
        // This only begins connecting; the connection completes during later steps.
        if (connect) c->net->connectUsingSettings();
        clients.push_back(std::move(c));
        return *clients.back();
    }

    void step(double dt = 1.0 / 60) {
        // The network goes first, so what it delivers in this step is there for the worlds' ticks
        // in the same step.
        sim.step(dt);
        for (auto& c : clients) c->world->tick(dt);
    }
    void run(double seconds, double dt = 1.0 / 60) {
        // The small margin keeps accumulated rounding from adding a step: 0.1 s at 1/60 is six
        // steps, not seven.
        for (double t = 0; t < seconds - 1e-9; t += dt) step(dt);
    }
    bool runUntil(const std::function<bool()>& done, double maxSeconds = 5, double dt = 1.0 / 60) {
        // The condition is tested before each step, so one that already holds costs no time, and
        // once more after the last step.
        for (double t = 0; t < maxSeconds; t += dt) {
            if (done()) return true;
            step(dt);
        }
        return done();
    }

    // Connected, then in room `name` (the first creates it with `options`).
    void gather(const std::vector<Client*>& who, const std::string& name,
                net::RoomOptions options = {3, true, true}) {
        for (auto* c : who) runUntil([c] { return c->net->isConnectedAndReady(); });
        // Players enter one at a time, so they join in the order of `who`. The short run at the
        // end lets the earlier ones hear of the last arrival.
        for (auto* c : who) {
            c->net->joinOrCreateRoom(name, options);
            runUntil([c] { return c->net->inRoom(); });
        }
        run(0.1);
    }
};

}  // namespace dv::testing
