// The main paths over real UDP on loopback: the relay and chat services on ENet, clients through
// the game-facing Network layer with its ENet transport. Every wait is bounded.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <functional>
#include <random>
#include <thread>

#include "engine/world.h"
#include "integration/relay/local_relay.h"
#include "protocol/message.h"
#include "server/chat/chat_service.h"
#include "server/relay/relay_service.h"
#include "services/chat/chat_client.h"
#include "services/net/enet_transport.h"
#include "services/net/network.h"

using namespace dv;
namespace net = dv::services::net;
using net::RpcTarget;

namespace {

// Writes each callback and each "Say" RPC as one line of text, in order of arrival. It registers
// itself with its world's Network in onCreate, so adding the component to an object is all the
// set-up a client needs.
class Recorder : public engine::Component, public net::NetworkCallbacks, public net::RpcReceiver {
  public:
    std::vector<std::string> log;
    void onCreate() override {
        world().system<net::Network>().addCallbackTarget(*this);
        rpc("Say", &Recorder::Say);
    }
    void Say(std::string s) { log.push_back("Say " + s); }
    void onConnectedToMaster() override { log.push_back("connected"); }
    void onDisconnected(net::DisconnectCause c) override {
        log.push_back(std::string("disconnected ") + net::causeName(c));
    }
    void onJoinedRoom() override { log.push_back("joined"); }
    void onJoinRandomFailed(net::ReturnCode, const std::string& m) override {
        log.push_back("random failed " + m);
    }
    void onPlayerEnteredRoom(const net::Player& p) override {
        log.push_back(fmt::format("entered {}", p.actorNumber));
    }
    // Matches a whole line anywhere in the log. Nothing clears the log, so once this is true it
    // stays true, and a wait on it can't miss an event that came early.
    bool saw(const std::string& s) const { return std::find(log.begin(), log.end(), s) != log.end(); }
};

// The pointers refer into `world`, which owns what they point to.
struct UdpClient {
    std::unique_ptr<engine::World> world;
    net::Network* net;
    Recorder* rec;
    net::NetworkView* view;
};

// The clients are members of the derived class, so they are destroyed before the relay held by the
// base.
class Loopback : public dv::testing::LocalRelayTest {
  protected:
    std::vector<std::unique_ptr<UdpClient>> clients;

    // An empty ticketText means a valid ticket for `user`; a test passes its own text to try a bad
    // one. The call only starts connecting, so the caller has to pump until the client is ready.
    // The reference stays good when more clients are added, because the vector holds pointers and
    // only those move when it grows.
    UdpClient& add(const std::string& user, std::string ticketText = "") {
        auto c = std::make_unique<UdpClient>();
        engine::WorldConfig config;
        config.name = user;
        c->world = std::make_unique<engine::World>(config);
        c->net = &c->world->system<net::Network>();
        c->net->setSettings(
            {relay->address(), "", user, user, ticketText.empty() ? ticket(user) : ticketText, 10});
        auto& obj = c->world->createObject("Network");
        c->view = &obj.addComponent<net::NetworkView>();
        // The same id in every world, so that an RPC sent through one client's view reaches the
        // Recorder beside the matching view in the others.
        c->view->viewId = 5;
        c->rec = &obj.addComponent<Recorder>();
        c->net->connectUsingSettings();
        clients.push_back(std::move(c));
        return *clients.back();
    }

    // Ticks every world about every millisecond until done, for at most `seconds` of real time.
    bool pumpUntil(const std::function<bool()>& done, double seconds = 5) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& c : clients) c->world->tick(0.005);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // One last look after the deadline, so a condition met during the final sleep still
        // counts.
        return done();
    }
};

// A plain socket whose recv gives up after 200 ms (200000 microseconds) and returns -1, so a test
// can expect silence without hanging.
int udpSocket() {
    int fd = socket(AF_INET, SOCK_DGRAM, 0);
    timeval tv{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return fd;
}

// Port and address go into the structure in network byte order, hence htons and htonl.
sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

}  // namespace

TEST_F(Loopback, JoinRandomFailsWithoutARoomThenCreateAndTwoJoiners) {
    UdpClient& a = add("ana");
    UdpClient& b = add("bo");
    UdpClient& c = add("cy");
    ASSERT_TRUE(pumpUntil([&] {
        return a.net->isConnectedAndReady() && b.net->isConnectedAndReady() && c.net->isConnectedAndReady();
    }));
    // No room exists yet, so this has to fail, and the failure must be seen before the room is
    // created or it would prove nothing.
    a.net->joinRandomRoom();
    ASSERT_TRUE(pumpUntil([&] { return a.rec->saw("random failed no match found"); }));
    a.net->createRoom("race", {3, true, true});
    ASSERT_TRUE(pumpUntil([&] { return a.net->inRoom(); }));
    b.net->joinRandomRoom();
    c.net->joinRandomRoom();
    // The joiners learn of their own entry and Ana learns of theirs through separate messages, so
    // her player count is part of the wait.
    ASSERT_TRUE(pumpUntil(
        [&] { return b.net->inRoom() && c.net->inRoom() && a.net->currentRoom()->playerCount() == 3; }));
    // Bo and Cy ask at about the same time and either may be let in first, so the numbers are
    // checked without saying whose they are.
    EXPECT_TRUE(a.rec->saw("entered 2"));
    EXPECT_TRUE(a.rec->saw("entered 3"));
    EXPECT_EQ(c.net->currentRoom()->name, "race");
    EXPECT_EQ(c.net->masterClient()->nickname, "ana");

    // Goes through the relay to everyone, the sender included, so Ana's own log has to show it as
    // well.
    a.view->RPC("Say", RpcTarget::AllBufferedViaServer, "hello");
    ASSERT_TRUE(pumpUntil(
        [&] { return a.rec->saw("Say hello") && b.rec->saw("Say hello") && c.rec->saw("Say hello"); }));
}

TEST_F(Loopback, AForgedTicketIsRefused) {
    // The contents are in order and the expiry lies far ahead; only the signature is wrong, made
    // with a key the relay doesn't know. A refusal can therefore be put down to the signature.
    UdpClient& forged =
        add("ana", protocol::signTicket({"ana", "ana", 4102444800}, protocol::generateKeyPair().secretKey));
    ASSERT_TRUE(pumpUntil([&] { return !forged.rec->log.empty(); }));
    // The whole log is compared, so this also shows that "connected" was never reported before the
    // refusal.
    EXPECT_EQ(forged.rec->log, std::vector<std::string>{"disconnected ticket refused"});
    EXPECT_TRUE(pumpUntil([&] { return relay->snapshot().stats.refused == 1; }));  // counters lag up to 50 ms
}

TEST_F(Loopback, GarbageDoesNotDisturbARunningRoomAndEarnsNoAnswer) {
    UdpClient& a = add("ana");
    UdpClient& b = add("bo");
    ASSERT_TRUE(pumpUntil([&] { return a.net->isConnectedAndReady() && b.net->isConnectedAndReady(); }));
    a.net->createRoom("r");
    ASSERT_TRUE(pumpUntil([&] { return a.net->inRoom(); }));
    b.net->joinRoom("r");
    ASSERT_TRUE(pumpUntil([&] { return b.net->inRoom(); }));

    // Raw datagrams at the relay's port: random bytes, an empty one, a huge one. No answer.
    int fd = udpSocket();
    auto to = loopback(relay->port());
    // A fixed seed gives the same sizes and bytes on every run, so a failure can be repeated.
    std::mt19937 rng(1);
    for (int i = 0; i < 50; ++i) {
        // Sizes run from 0 to 199 bytes; the last datagram gets 1200 more, so 1200 to 1399.
        std::vector<std::uint8_t> junk(rng() % 200 + (i == 49 ? 1200 : 0));
        for (auto& x : junk) x = static_cast<std::uint8_t>(rng());
        sendto(fd, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    }
    char reply[2048];
    // A negative result is the receive timeout running out with nothing received.
    EXPECT_LT(recv(fd, reply, sizeof reply, 0), 0) << "the relay answered a stranger";
    close(fd);

    // A member with a real ticket sends malformed messages on both channels.
    auto rogue = net::makeEnetTransport();
    // The rogue uses the transport directly, without the Network layer, so that it can send
    // whatever bytes it likes.
    ASSERT_TRUE(rogue->connect(relay->address()));
    std::vector<protocol::TransportEvent> events;
    // True as long as the list holds an event, so the list has to be cleared before waiting for
    // the next one. Run through pumpUntil, it keeps the ordinary clients ticking in the meantime.
    auto pollRogue = [&] {
        rogue->poll(events);
        return !events.empty();
    };
    ASSERT_TRUE(pumpUntil(pollRogue));
    ASSERT_EQ(events[0].kind, protocol::TransportEvent::Kind::Connected);
    events.clear();
    auto hello =
        protocol::encode(protocol::relay::Hello{protocol::relay::kVersion, "eve", "eve", ticket("eve")});
    rogue->send(protocol::Channel::Reliable, hello);
    rogue->flush();
    ASSERT_TRUE(pumpUntil(pollRogue));  // the welcome
    // The answer to the join isn't awaited; the player count of 3 at the end shows that it went
    // through.
    auto join = protocol::encode(protocol::relay::JoinRequest{protocol::relay::JoinKind::Join, "r", {}, {}});
    rogue->send(protocol::Channel::Reliable, join);
    for (int i = 0; i < 20; ++i) {
        // Never empty: 1 to 100 bytes each, even rounds on the reliable channel and odd ones on
        // the stream, ten apiece.
        std::vector<std::uint8_t> junk(rng() % 100 + 1);
        for (auto& x : junk) x = static_cast<std::uint8_t>(rng());
        rogue->send(i % 2 ? protocol::Channel::Stream : protocol::Channel::Reliable, junk);
    }
    rogue->flush();
    // Fewer than the twenty sent, since stream messages may be lost and random bytes may now and
    // then pass for a message.
    ASSERT_TRUE(pumpUntil([&] { return relay->snapshot().stats.dropped >= 15; }));

    // Sent only after the junk has been counted, so its arrival at Bo shows the room still works
    // afterwards.
    a.view->RPC("Say", RpcTarget::AllViaServer, "still here");
    ASSERT_TRUE(pumpUntil([&] { return b.rec->saw("Say still here"); }));
    EXPECT_TRUE(pumpUntil([&] { return relay->snapshot().rooms == 1; }));
    EXPECT_EQ(a.net->currentRoom()->playerCount(), 3) << "the rogue is a member like any other";
}

TEST_F(Loopback, ShuttingDownTellsEveryoneWhy) {
    UdpClient& a = add("ana");
    ASSERT_TRUE(pumpUntil([&] { return a.net->isConnectedAndReady(); }));
    relay->stop();
    // Ana has to be ticked after the stop, since she reads the reason in her own world's tick.
    ASSERT_TRUE(pumpUntil([&] { return a.rec->saw("disconnected server shut down"); }));
}

// Needs no relay, so it stands outside the fixture and makes its own key, chat service and
// tickets.
TEST(LoopbackChat, APrivateMessageAndItsCopy) {
    protocol::KeyPair key = protocol::generateKeyPair();
    server::chat::ChatServiceSettings s;
    s.core.ticketKey = key.publicKey;
    auto started = server::chat::startService(s);
    ASSERT_TRUE(started) << started.error();
    auto chat = std::move(*started);

    struct Inbox : services::chat::ChatListener {
        std::vector<std::string> got;
        bool connected = false;
        void onConnected() override { connected = true; }
        void onPrivateMessage(const std::string& from, const std::string& text,
                              const std::string& channel) override {
            got.push_back(from + "|" + text + "|" + channel);
        }
    } anaBox, boBox;
    // The clients take their listeners by reference, so the inboxes are declared first and outlive
    // them.
    services::chat::ChatClient ana(anaBox), bo(boBox);
    auto ticket = [&](const std::string& u) {
        return protocol::signTicket({u, u, static_cast<std::int64_t>(std::time(nullptr)) + 600},
                                    key.secretKey);
    };
    ana.setAuthUserId("ana");
    ana.setTicket(ticket("ana"));
    bo.setAuthUserId("bo");
    bo.setTicket(ticket("bo"));
    ASSERT_TRUE(ana.connect(chat->address()));
    ASSERT_TRUE(bo.connect(chat->address()));
    auto pump = [&](const std::function<bool()>& done) {
        // Counts rounds instead of time: 5000 of them with a millisecond's sleep in each, so no
        // less than five seconds before giving up.
        for (int i = 0; i < 5000 && !done(); ++i) {
            ana.service();
            bo.service();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    // Both must be connected before the message is sent, so that Bo is there to receive it.
    ASSERT_TRUE(pump([&] { return anaBox.connected && boBox.connected; }));
    ana.sendPrivateMessage("bo", "party-invite");
    ASSERT_TRUE(pump([&] { return !anaBox.got.empty() && !boBox.got.empty(); }));
    // Each side sees the channel with its own name first, "bo:ana" for Bo and "ana:bo" for Ana,
    // while sender and text are the same in both.
    EXPECT_EQ(boBox.got[0], "ana|party-invite|bo:ana");
    EXPECT_EQ(anaBox.got[0], "ana|party-invite|ana:bo");
}
