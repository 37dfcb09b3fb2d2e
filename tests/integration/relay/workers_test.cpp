// dashvale-server with two relay workers: the backend's tickets send every player of a room to
// the worker that holds it, a join by name on the other worker says the room is elsewhere, and a
// friend lookup there still finds the player in that room.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dv/version.h"
#include "engine/world.h"
#include "integration/backend/http_client.h"
#include "integration/backend/server_process.h"
#include "integration/relay/local_relay.h"
#include "server/relay/relay_workers.h"
#include "services/net/network.h"
#include "unit/facets/store_fixture.h"
#include "integration/relay/heard.h"

using namespace dv;
namespace net = dv::services::net;
using dv::testing::Json;
using dv::testing::Heard;

namespace {

// Keeps the session, not a ticket, because the test asks for a new ticket for each room. The world
// owns what net and heard point to.
struct Player {
    std::string name, session;
    std::unique_ptr<engine::World> world;
    net::Network* net = nullptr;
    Heard* heard = nullptr;
};

}  // namespace

TEST(RelayWorkers, TicketsSendARoomsPlayersToTheWorkerThatHoldsIt) {
    dv::testing::TemporaryDirectory dir;
    auto server = dv::testing::ServerProcess::start(
        {"--data-dir", (dir.path() / "data").string(), "--relay-threads", "2"}, dir.path());
    ASSERT_TRUE(server);
    dv::testing::BackendHttp http(server->port());

    std::vector<std::unique_ptr<Player>> players;
    for (const char* name : {"Ada Runner", "Bo Runner"}) {
        auto p = std::make_unique<Player>();
        p->name = name;
        p->session = http.registerPlayer(http.createAccount(name), dv::kVersion);
        engine::WorldConfig config;
        config.name = name;
        p->world = std::make_unique<engine::World>(config);
        p->net = &p->world->system<net::Network>();
        p->heard = &p->world->createObject("Network").addComponent<Heard>();
        players.push_back(std::move(p));
    }
    Player& ada = *players[0];
    Player& bo = *players[1];
    // Returns the whole reply, so callers can check the status of a refused request as well as
    // read the body.
    auto ticketFor = [&](Player& p, const Json& body) { return http.post("/v1/tickets", body, p.session); };
    // Asks for a ticket only to read the worker's address from it. A reply without one gives an
    // empty string, which the prefix check on firstWorker would catch.
    auto workerOf = [&](Player& p, const std::string& room) {
        return ticketFor(p, Json{{"room", room}}).body.value("relay", "");
    };

    // Two rooms whose names fall to different workers; each names one worker every time.
    std::string first = "track-0", second;
    std::string firstWorker = workerOf(ada, first);
    ASSERT_EQ(firstWorker.rfind("127.0.0.1:", 0), 0u) << firstWorker;
    // Tries track-1 to track-63 and stops at the first name whose worker differs from that of
    // track-0.
    for (int i = 1; i < 64 && second.empty(); ++i)
        if (std::string name = "track-" + std::to_string(i); workerOf(ada, name) != firstWorker) second = name;
    ASSERT_FALSE(second.empty()) << "every room name fell to one worker";
    // Another player gets the same answer, so the room decides the worker and not who asks.
    EXPECT_EQ(workerOf(bo, first), firstWorker);

    // Takes the address and the ticket from one reply, so the player connects to the worker that
    // ticket was given out with.
    auto connect = [&](Player& p, const std::string& room) {
        Json t = ticketFor(p, Json{{"room", room}}).body;
        p.net->setSettings({t.value("relay", ""), "", p.name, p.name, t.value("ticket", ""), 10, ""});
        p.net->connectUsingSettings();
    };
    auto pump = [&](const std::function<bool()>& done) {
        return dv::testing::pumpUntil([&] { for (auto& p : players) p->world->tick(0.005); }, done);
    };
    connect(ada, first);
    // Bo asks for the second room only to land on the other worker; he never joins it.
    connect(bo, second);
    ASSERT_TRUE(pump([&] { return ada.net->isConnectedAndReady() && bo.net->isConnectedAndReady(); }))
        << server->stderrText();
    ada.net->joinOrCreateRoom(first, {3, true, true});
    // Ada must be in the room before bo looks her up, or the lookup could truthfully say she is in
    // none.
    ASSERT_TRUE(pump([&] { return ada.net->inRoom(); }));

    bo.net->findFriends({ada.name});
    // The list starts empty, so its first entry marks the arrival of the answer.
    ASSERT_TRUE(pump([&] { return !bo.heard->friends.empty(); }));
    EXPECT_TRUE(bo.heard->friends[0].isInRoom);
    EXPECT_EQ(bo.heard->friends[0].room, first);

    // Bo is still connected to the second room's worker, so this join by name reaches one that
    // does not hold the room.
    bo.net->joinRoom(first);
    ASSERT_TRUE(pump([&] { return !bo.heard->joinFailures.empty(); }));
    EXPECT_EQ(bo.heard->joinFailures[0], net::ReturnCode::RoomElsewhere);
    // After the refusal a new ticket for that room still names the worker holding it, which is
    // where a client would have to connect.
    EXPECT_EQ(workerOf(bo, first), firstWorker);

    // A room that is not a string is refused with 400, and so is a name of 65 characters.
    EXPECT_EQ(ticketFor(bo, Json{{"room", 5}}).status, 400);
    EXPECT_EQ(ticketFor(bo, Json{{"room", std::string(65, 'r')}}).status, 400);
    EXPECT_EQ(server->stop(), 0);
}

// Tickets name workers as clients are told them, and a ticket without a room fills one worker
// before the next, so players searching for a random room meet.
TEST(RelayWorkers, TicketsWithoutARoomFillOneWorkerBeforeTheNext) {
    // Declared before the workers, which get a pointer to it through the settings, so it is
    // destroyed after them.
    server::relay::MemoryDirectory directory;
    server::relay::RelayWorkersSettings settings;
    settings.workers = 2;
    settings.directory = &directory;
    settings.publicAddress = "relay.example:7000";
    auto workers = server::relay::RelayWorkers::start(settings);
    ASSERT_TRUE(workers) << workers.error();
    // The second worker is announced under the public host with the port it really listens on,
    // while the first is announced by the public address as given.
    std::string second = "relay.example:" + std::to_string((*workers)->worker(1).port());
    EXPECT_EQ((*workers)->addressFor(""), "relay.example:7000");
    // Arrivals are written straight into the directory, so no client has to connect. Each has its
    // own name, and the number is the worker's index. One short of kFillConnections, worker 0
    // still gets the tickets.
    for (std::size_t i = 0; i < server::relay::kFillConnections - 1; ++i) directory.playerArrived("p" + std::to_string(i), 0);
    EXPECT_EQ((*workers)->addressFor(""), "relay.example:7000") << "not full yet";
    // Brings worker 0 to exactly kFillConnections, the count at which tickets move on to the next
    // worker.
    directory.playerArrived("last", 0);
    EXPECT_EQ((*workers)->addressFor(""), second);
    EXPECT_EQ(directory.workerAddress(1), second) << "other processes are told the same";
    // Worker 1 gets one more than kFillConnections while worker 0 stays at it. Both are full, and
    // worker 0 is chosen again because it has one player fewer.
    for (std::size_t i = 0; i < server::relay::kFillConnections + 1; ++i) directory.playerArrived("q" + std::to_string(i), 1);
    EXPECT_EQ((*workers)->addressFor(""), "relay.example:7000") << "all full: the least loaded";
    (*workers)->stop();
}
