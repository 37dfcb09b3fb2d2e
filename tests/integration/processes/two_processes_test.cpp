// Two real dashvale-server processes sharing one PostgreSQL database and one Redis
// (--directory), as two machines of one deployment would: a friend lookup on one finds a
// player on the other and its room, a private message sent through one's chat reaches a player
// connected to the other's, and a join by name on one for a room the other holds says the room
// is elsewhere while either backend's ticket for that room names the relay that holds it, where
// the player then joins. Skipped without DV_TEST_PG_URL and DV_TEST_REDIS_URL (scripts/test
// starts both).
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

#include "dv/version.h"
#include "engine/world.h"
#include "integration/backend/engine_store.h"
#include "integration/backend/http_client.h"
#include "integration/backend/scratch.h"
#include "integration/backend/server_process.h"
#include "integration/relay/local_relay.h"
#include "services/chat/chat_client.h"
#include "services/net/enet_transport.h"
#include "services/net/network.h"
#include "integration/relay/heard.h"
#include "unit/chat/inbox.h"

using namespace dv;
namespace net = dv::services::net;
using dv::testing::Json;
using dv::testing::Heard;
using dv::testing::Inbox;

namespace {

// One dashvale-server of the pair and a plain HTTP client of its backend.
struct Process {
    std::unique_ptr<dv::testing::ServerProcess> server;
    std::unique_ptr<dv::testing::BackendHttp> http;
    std::string relay, chat;  // as /v1/endpoints tells them
};

// A player: a session on each process's backend, a relay connection, a chat connection.
struct Player {
    std::string name;
    dv::testing::Account account;
    std::string session[2];
    std::unique_ptr<engine::World> world;
    net::Network* net = nullptr;
    Heard* heard = nullptr;
    Inbox inbox;
    std::unique_ptr<services::chat::ChatClient> chat;
};

class TwoProcesses : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* redis = std::getenv("DV_TEST_REDIS_URL");
        if (store_.unavailable() || !redis || !*redis)
            GTEST_SKIP() << "needs DV_TEST_PG_URL and DV_TEST_REDIS_URL; scripts/test starts both";
        // One database, one Redis, one set of keys (tickets of either backend open either relay);
        // each process its own data dir, and so its own lock.
        for (int i = 0; i < 2; ++i) {
            auto dataDir = scratch_.path / (i == 0 ? "a" : "b");
            auto args = std::vector<std::string>{"--data-dir", dataDir.string(), "--db", dv::testing::postgresUrl(),
                                                 "--db-schema", store_.schema(), "--keys-dir",
                                                 (scratch_.path / "keys").string(), "--directory", redis,
                                                 "--relay", "127.0.0.1:0", "--chat", "127.0.0.1:0",
                                                 "--relay-threads", "1"};
            p_[i].server = dv::testing::ServerProcess::start(args, scratch_.path);
            ASSERT_TRUE(p_[i].server);
            p_[i].http = std::make_unique<dv::testing::BackendHttp>(p_[i].server->port());
            auto endpoints = p_[i].http->get("/v1/endpoints").body;
            p_[i].relay = endpoints.value("relay", "");
            p_[i].chat = endpoints.value("chat", "");
        }
        ASSERT_NE(p_[0].relay, p_[1].relay);
    }
    void TearDown() override {
        for (auto& p : players_) p->chat.reset();
        players_.clear();
        for (auto& p : p_) {
            if (!p.server) continue;
            EXPECT_EQ(p.server->stop(), 0) << p.server->stderrText();
        }
    }

    // Registered through `home`'s backend, logged in through the other's too.
    Player& player(const std::string& name, int home) {
        auto p = std::make_unique<Player>();
        p->name = name;
        p->account = p_[home].http->createAccount(name);
        p->session[home] = p_[home].http->registerPlayer(p->account, dv::kVersion);
        int other = 1 - home;
        p->session[other] = p_[other].http->newSession();
        auto login = p_[other].http->call(p->session[other], "LoginFacet", "Login", Json{{"id", p->account.id}},
                                          p_[other].http->proofFor(p->account));
        EXPECT_EQ(login.status, 200) << login.text;
        engine::WorldConfig config;
        config.name = name;
        p->world = std::make_unique<engine::World>(config);
        p->net = &p->world->system<net::Network>();
        p->heard = &p->world->createObject("Network").addComponent<Heard>();
        p->chat = std::make_unique<services::chat::ChatClient>(p->inbox, [] { return net::makeEnetTransport(); });
        players_.push_back(std::move(p));
        return *players_.back();
    }
    Json ticket(Player& p, int process, const std::string& room) {
        Json body = room.empty() ? Json::object() : Json{{"room", room}};
        auto r = p_[process].http->post("/v1/tickets", body, p.session[process]);
        EXPECT_EQ(r.status, 200) << r.text;
        return r.body;
    }
    // To the relay and the chat service its ticket from `process` names, as the game does.
    void connect(Player& p, int process, const std::string& room = "") {
        Json t = ticket(p, process, room);
        p.net->setSettings({"", "", p.name, p.name, t.value("ticket", ""), 10, t.value("relay", "")});
        p.net->connectUsingSettings();
        if (p.chat->canChat()) return;
        p.chat->setAuthUserId(p.name);
        p.chat->setTicket(t.value("ticket", ""));
        p.chat->connect(p_[process].chat);
    }
    bool pump(const std::function<bool()>& done) {
        return dv::testing::pumpUntil(
            [&] {
                for (auto& p : players_) {
                    p->world->tick(0.005);
                    p->chat->service();
                }
            },
            done);
    }

    dv::testing::ScratchDir scratch_{"dv-two-processes"};
    dv::testing::EngineStore store_{dv::testing::Engine::Postgres, scratch_.path / "a"};
    Process p_[2];
    std::vector<std::unique_ptr<Player>> players_;
};

}  // namespace

TEST_F(TwoProcesses, PlayersOnEitherProcessFindEachOtherTalkAndMeetInOneRoom) {
    Player& ada = player("Ada Two", 0);
    Player& bo = player("Bo Two", 1);
    const std::string room = "bo-room";
    connect(ada, 0);
    connect(bo, 1, room);
    EXPECT_EQ(bo.net->relayAddress(), p_[1].relay) << "a room no one holds yet: a worker of the process asked";
    ASSERT_TRUE(pump([&] {
        return ada.net->isConnectedAndReady() && bo.net->isConnectedAndReady() && ada.chat->canChat() &&
               bo.chat->canChat();
    })) << p_[0].server->stderrText() << p_[1].server->stderrText();
    EXPECT_EQ(ada.net->relayAddress(), p_[0].relay);
    bo.net->joinOrCreateRoom(room, {3, true, true});
    ASSERT_TRUE(pump([&] { return bo.net->inRoom(); }));

    // Friend lookup on a's relay sees bo on b's, in its room.
    ada.net->findFriends({bo.name, "Nobody Two"});
    ASSERT_TRUE(pump([&] { return !ada.heard->friends.empty(); }));
    ASSERT_EQ(ada.heard->friends.size(), 2u);
    EXPECT_TRUE(ada.heard->friends[0].isOnline);
    EXPECT_TRUE(ada.heard->friends[0].isInRoom);
    EXPECT_EQ(ada.heard->friends[0].room, room);
    EXPECT_FALSE(ada.heard->friends[1].isOnline);

    // A private message through a's chat reaches bo on b's (b notes its users in Redis on a
    // thread of its own, so the first messages may go before bo is noted: sent until heard).
    const std::string invite = ada.name + "|party-invite|" + bo.name + ":" + ada.name;
    ASSERT_TRUE(pump([&] {
        ada.chat->sendPrivateMessage(bo.name, "party-invite");
        return std::find(bo.inbox.messages.begin(), bo.inbox.messages.end(), invite) != bo.inbox.messages.end();
    }));
    EXPECT_EQ(ada.inbox.messages.front(), ada.name + "|party-invite|" + ada.name + ":" + bo.name)
        << "the sender's copy as on one process";

    // Joining bo's room by name on a's relay: the room is elsewhere. A ticket for it from
    // either backend names b's relay, and there ada joins.
    ada.net->joinRoom(room);
    ASSERT_TRUE(pump([&] { return !ada.heard->joinFailures.empty(); }));
    EXPECT_EQ(ada.heard->joinFailures[0], net::ReturnCode::RoomElsewhere);
    EXPECT_EQ(ticket(ada, 0, room).value("relay", ""), p_[1].relay);
    EXPECT_EQ(ticket(ada, 1, room).value("relay", ""), p_[1].relay);

    ada.net->disconnect();
    ASSERT_TRUE(pump([&] { return !ada.net->isConnected(); }));
    connect(ada, 0, room);
    EXPECT_EQ(ada.net->relayAddress(), p_[1].relay);
    ASSERT_TRUE(pump([&] { return ada.net->isConnectedAndReady(); }));
    ada.net->joinRoom(room);
    ASSERT_TRUE(pump([&] { return ada.net->inRoom() && bo.net->currentRoom() && bo.net->currentRoom()->players.size() == 2; }))
        << p_[1].server->stderrText();
    EXPECT_EQ(ada.net->currentRoom()->name, room);
}

// Both backends write one player's profile at once: every credit either answered lands, none
// is lost or counted twice (each read-change-save is one transaction with a revision check,
// whichever process runs it).
TEST_F(TwoProcesses, BothBackendsCreditingOnePlayerAtOnceLoseNothing) {
    Player& ada = player("Cy Two", 0);
    auto premium = [&] {
        auto r = p_[1].http->call(ada.session[1], "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object());
        return r.body["result"].value("premiumMoney", -1);
    };
    int before = premium();
    std::atomic<int> credited = 0;
    std::vector<std::thread> claims;
    for (int i = 0; i < 16; ++i)
        claims.emplace_back([&, i] {
            dv::testing::BackendHttp http(p_[i % 2].server->port());  // a client of its own
            auto r = http.call(ada.session[i % 2], "RewardAddFacet", "AddReward",
                               Json{{"rewardType", "premiumCoin"}, {"rewardCount", 30}});
            EXPECT_TRUE(r.status == 200 || r.status == 409) << r.text;
            if (r.status == 200) ++credited;
        });
    for (auto& t : claims) t.join();
    EXPECT_GE(credited, 1);
    EXPECT_EQ(premium(), before + 30 * credited);
}

// A process told to share its directory does not start without it, and says why without the
// password of the URL.
TEST(SharedDirectory, AProcessWhoseRedisCannotBeReachedRefusesToStart) {
    dv::testing::ScratchDir scratch("dv-no-redis");
    int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    std::string where = "127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    ::close(s);  // nothing listens there now
    auto r = dv::testing::runProgram({"--data-dir", (scratch.path / "data").string(), "--http", "127.0.0.1:0",
                                      "--relay", "127.0.0.1:0", "--chat", "127.0.0.1:0", "--directory",
                                      "redis://:s3cret-pass@" + where},
                                     scratch.path);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("cannot reach redis at " + where), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("s3cret-pass"), std::string::npos) << "the password is never shown";
    EXPECT_EQ(r.out.find("listening http"), std::string::npos) << "the backend never opened";
}
