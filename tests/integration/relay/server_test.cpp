// The relay and chat inside the real dashvale-server: their addresses from GET /v1/endpoints,
// tickets from the backend for registered players, clients over UDP on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dv/version.h"
#include "engine/world.h"
#include "integration/backend/http_client.h"
#include "integration/backend/server_process.h"
#include "integration/backend/scratch.h"
#include "integration/relay/local_relay.h"
#include "services/chat/chat_client.h"
#include "services/endpoints.h"
#include "services/net/network.h"

using namespace dv;
namespace net = dv::services::net;

namespace {

// Puts remote calls and the disconnect cause into one log in the order they arrive, so the test
// can take the first entry as the call and the last as the close.
class Listener : public engine::Component, public net::NetworkCallbacks, public net::RpcReceiver {
  public:
    std::vector<std::string> log;
    // The name given to rpc is the string a sender passes to RPC, so the two must stay equal.
    void onCreate() override {
        world().system<net::Network>().addCallbackTarget(*this);
        rpc("RegisterIncomingPlayer", &Listener::RegisterIncomingPlayer);
    }
    // The parameters stand in the order of the arguments ada's RPC call passes. They are logged
    // with single spaces between them and the flag as true or false, the text the test compares
    // with.
    void RegisterIncomingPlayer(std::string cName, std::string pName, int cNumber, int dNumber, int rNumber,
                                int mNumber, int slotNumber, bool isBot) {
        log.push_back(fmt::format("{} {} {} {} {} {} {} {}", cName, pName, cNumber, dNumber, rNumber, mNumber,
                                 slotNumber, isBot));
    }
    void onDisconnected(net::DisconnectCause c) override {
        log.push_back(std::string("disconnected ") + net::causeName(c));
    }
};

// Keeps each private message as sender|text|channel, so one string comparison checks all three.
struct ChatInbox : services::chat::ChatListener {
    std::vector<std::string> got;
    void onPrivateMessage(const std::string& from, const std::string& text,
                          const std::string& channel) override {
        got.push_back(from + "|" + text + "|" + channel);
    }
};

// The world owns what net, listener and view point to, so these are good only while it lives.
struct Player {
    std::string nickname, ticket;
    std::unique_ptr<engine::World> world;
    net::Network* net = nullptr;
    Listener* listener = nullptr;
    net::NetworkView* view = nullptr;
};

struct TempDir : dv::testing::ScratchDir {
    TempDir() : ScratchDir("dv-relay") {}
};

}  // namespace

TEST(DashvaleServer, RelayAndChatServePlayersWithBackendTickets) {
    TempDir dir;
    auto server = dv::testing::ServerProcess::startSuite(dir.path);
    ASSERT_TRUE(server);
    dv::testing::BackendHttp http(server->port());

    dv::testing::Json endpoints;
    // At most 250 tries 20 ms apart, about five seconds plus the requests. Either address may
    // still be blank in an early answer, so the loop waits for both; if they never come, the
    // prefix checks below fail and print the last answer.
    for (int i = 0; i < 250; ++i) {
        endpoints = http.get("/v1/endpoints").body;
        if (endpoints.value("relay", "") != "" && endpoints.value("chat", "") != "") break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string relayAddress = endpoints.value("relay", "");
    std::string chatAddress = endpoints.value("chat", "");
    ASSERT_EQ(relayAddress.rfind("127.0.0.1:", 0), 0u) << endpoints.dump();
    ASSERT_EQ(chatAddress.rfind("127.0.0.1:", 0), 0u) << endpoints.dump();

    std::vector<std::unique_ptr<Player>> players;
    for (const char* name : {"Ada Runner", "Bo Runner"}) {
        auto p = std::make_unique<Player>();
        dv::testing::Account account = http.createAccount(name);
        std::string session = http.registerPlayer(account, dv::kVersion);
        dv::testing::Reply t = http.post("/v1/tickets", dv::testing::Json::object(), session);
        ASSERT_EQ(t.status, 200) << t.text;
        p->nickname = name;
        p->ticket = t.body.value("ticket", "");
        engine::WorldConfig config;
        config.name = name;
        p->world = std::make_unique<engine::World>(config);
        // Set before connectUsingSettings, because the settings below leave their own address
        // field blank.
        p->world->system<services::ServiceEndpoints>().relayAddress =
            relayAddress;  // as the client learns it
        p->net = &p->world->system<net::Network>();
        p->net->setSettings({"", "", name, name, p->ticket, 10, ""});
        auto& obj = p->world->createObject("Network");
        p->view = &obj.addComponent<net::NetworkView>();
        // Both worlds give their view the same id, which is how a call made on ada's view finds
        // bo's.
        p->view->viewId = 1;
        p->listener = &obj.addComponent<Listener>();
        p->net->connectUsingSettings();
        players.push_back(std::move(p));
    }
    // Ticks both worlds on each pass, since either side may be waiting for the other. A pass
    // sleeps 1 ms but advances the worlds by 5 ms, so their time can run ahead of the wall clock.
    auto pump = [&](const std::function<bool()>& done) {
        return dv::testing::pumpUntil([&] { for (auto& p : players) p->world->tick(0.005); }, done);
    };
    Player& ada = *players[0];
    Player& bo = *players[1];
    ASSERT_TRUE(pump([&] { return ada.net->isConnectedAndReady() && bo.net->isConnectedAndReady(); }))
        << server->stderrText();
    ada.net->joinOrCreateRoom("race", {3, true, true});
    // The room has to exist before bo asks for a random one, or there would be none to find.
    ASSERT_TRUE(pump([&] { return ada.net->inRoom(); }));
    // Sent while ada is alone in the room, so bo can only get it from the room's buffer on
    // joining. Ada gets her own call back through the server, which is why the wait below looks at
    // both logs.
    ada.view->RPC("RegisterIncomingPlayer", net::RpcTarget::AllBufferedViaServer, "igor", ada.nickname, 0, 0,
                  1, 0, ada.net->localActorNumber(), false);
    bo.net->joinRandomRoom();
    ASSERT_TRUE(pump([&] { return !bo.listener->log.empty() && !ada.listener->log.empty(); }));
    // Slot number 1 is ada's actor number as the first player in the room: igor, her nickname, 0 0
    // 1 0, then 1 and false.
    EXPECT_EQ(bo.listener->log[0], "igor Ada Runner 0 0 1 0 1 false");
    EXPECT_EQ(bo.net->currentRoom()->player(1)->nickname, "Ada Runner");

    // Chat: the same tickets, the chat address from the endpoints.
    ChatInbox adaBox, boBox;
    // Declared after the inboxes they report to, so they are destroyed first.
    services::chat::ChatClient adaChat(adaBox), boChat(boBox);
    adaChat.setAuthUserId(ada.nickname);
    adaChat.setTicket(ada.ticket);
    boChat.setAuthUserId(bo.nickname);
    boChat.setTicket(bo.ticket);
    ASSERT_TRUE(adaChat.connect(chatAddress));
    ASSERT_TRUE(boChat.connect(chatAddress));
    auto pumpChat = [&](const std::function<bool()>& done) {
        // Counts passes, not time: 5000 sleeps of 1 ms make at least five seconds if done never
        // holds.
        for (int i = 0; i < 5000 && !done(); ++i) {
            adaChat.service();
            boChat.service();
            for (auto& p : players) p->world->tick(0.005);  // keep the relay connections serviced too
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(pumpChat([&] { return adaChat.canChat() && boChat.canChat(); }));
    adaChat.sendPrivateMessage(bo.nickname, "friend-request");
    // The sender receives a copy too, so both inboxes fill from one message.
    ASSERT_TRUE(pumpChat([&] { return !boBox.got.empty() && !adaBox.got.empty(); }));
    // The channel name starts with the reader's own name: Bo Runner:Ada Runner for bo, Ada
    // Runner:Bo Runner for ada. The sender is ada in both.
    EXPECT_EQ(boBox.got[0], "Ada Runner|friend-request|Bo Runner:Ada Runner");
    EXPECT_EQ(adaBox.got[0], "Ada Runner|friend-request|Ada Runner:Bo Runner");

    // Stopping the server tells the players why.
    EXPECT_EQ(server->stop(), 0);
    // The worlds must go on ticking after the server has stopped, or the close would not be read.
    // The log already holds the call from the race, so the last entry is compared, not just
    // whether there is one.
    EXPECT_TRUE(pump([&] {
        return !ada.listener->log.empty() && ada.listener->log.back() == "disconnected server shut down";
    }));
}
