// Private messages through the chat client and the real chat core, in process.
#include <gtest/gtest.h>

#include "protocol/sim_network.h"
#include "server/chat/in_process.h"
#include "services/chat/chat_client.h"

using namespace dv;
using services::chat::ChatClient;
using services::chat::DisconnectCause;

namespace {

// Turns each callback into a line of text in order of arrival, so a test can compare a client's
// whole history and notice an event that should not have come.
struct Inbox : services::chat::ChatListener {
    std::vector<std::string> events;
    void onConnected() override { events.push_back("connected"); }
    void onDisconnected(DisconnectCause c) override {
        events.push_back(std::string("disconnected ") + services::net::causeName(c));
    }
    void onPrivateMessage(const std::string& sender, const std::string& message,
                          const std::string& channel) override {
        events.push_back(sender + "|" + message + "|" + channel);
    }
};

struct ChatFixture {
    // The network is declared first because the chat is built on it. Destruction runs the other
    // way: the users go first, then the chat, then the network.
    protocol::SimNetwork sim{3};
    server::chat::InProcessChat chat{sim};
    struct User {
        // Declared before the client, which is handed it as listener, so the inbox is still there
        // while the client is destroyed.
        Inbox inbox;
        std::unique_ptr<ChatClient> client;
    };
    // Held by pointer so that the references add() returns stay good when the vector grows.
    std::vector<std::unique_ptr<User>> users;

    User& add(const std::string& id, std::string ticket = "") {
        auto u = std::make_unique<User>();
        u->client = std::make_unique<ChatClient>(u->inbox, [this] { return sim.openClient(); });
        u->client->setAuthUserId(id);
        // An empty ticket means "issue a proper one for this id", so a test that wants a refusal
        // must pass a ticket text of its own.
        u->client->setTicket(ticket.empty() ? chat.ticketFor(id, id) : ticket);
        // The id and the ticket are set before connecting. The tests look for the outcome only
        // after run() has moved the network on.
        u->client->connect(chat.address());
        users.push_back(std::move(u));
        return *users.back();
    }
    void run(double seconds) {
        // Advances in frames of a sixtieth of a second, so run(0.2) is about twelve of them. The
        // network steps before the clients are serviced, so they see what that step brought.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            sim.step(1.0 / 60);
            for (auto& u : users) u->client->service();
        }
    }
};

}  // namespace

TEST(Chat, TheRecipientAndTheSendersCopyNameTheChannelFromTheirOwnSide) {
    ChatFixture f;
    auto& ana = f.add("ana");
    auto& bo = f.add("bo");
    f.run(0.2);
    ASSERT_TRUE(ana.client->canChat());
    EXPECT_EQ(bo.inbox.events, std::vector<std::string>{"connected"});

    EXPECT_TRUE(ana.client->sendPrivateMessage("bo", "party-invite"));
    f.run(0.2);
    // The channel is named with the reader's own id first: bo reads bo:ana and ana reads ana:bo
    // for the same message. Bo's answer below reaches ana under ana:bo again, so a conversation
    // keeps one name on each side.
    EXPECT_EQ(bo.inbox.events.back(), "ana|party-invite|bo:ana");
    EXPECT_EQ(ana.inbox.events.back(), "ana|party-invite|ana:bo");

    bo.client->sendPrivateMessage("ana", "");
    f.run(0.2);
    EXPECT_EQ(ana.inbox.events.back(), "bo||ana:bo") << "an empty text is delivered; the game ignores it";
}

TEST(Chat, AMessageToSomeoneOfflineIsDroppedAndTheSenderHearsNothingMore) {
    ChatFixture f;
    auto& ana = f.add("ana");
    f.run(0.2);
    ana.client->sendPrivateMessage("nobody", "friend-request");
    f.run(0.2);
    // The sender's copy comes back even though nobody received the message, so it is no proof of
    // delivery. Only the core's undeliverable count tells the difference.
    EXPECT_EQ(ana.inbox.events, (std::vector<std::string>{"connected", "ana|friend-request|ana:nobody"}));
    EXPECT_EQ(f.chat.core().stats().undeliverable, 1u);
}

TEST(Chat, EveryConnectionOfTheRecipientHearsIt) {
    ChatFixture f;
    auto& ana = f.add("ana");
    // Two users with the same id, each with its own client and connection. The second one does not
    // push out the first, and a message is addressed to the id, not to a connection.
    auto& bo1 = f.add("bo");
    auto& bo2 = f.add("bo");
    f.run(0.2);
    ana.client->sendPrivateMessage("bo", "friend-request");
    f.run(0.2);
    EXPECT_EQ(bo1.inbox.events.back(), "ana|friend-request|bo:ana");
    EXPECT_EQ(bo2.inbox.events.back(), "ana|friend-request|bo:ana");
}

TEST(Chat, TicketsAreCheckedAndDisconnectsTellTheirCause) {
    ChatFixture f;
    // Signed with a freshly generated key that the chat does not hold. The user, nickname and
    // far-off expiry are in order, so the signature is what gets it refused.
    auto& forged =
        f.add("ana", protocol::signTicket({"ana", "ana", 4102444800}, protocol::generateKeyPair().secretKey));
    // This ticket is properly signed but issued to cy, while the client presents itself as bo.
    auto& borrowed = f.add("bo", f.chat.ticketFor("cy", "cy"));
    auto& cy = f.add("cy");
    f.run(0.3);
    // The refusal is the only event: a client that is turned away never hears "connected" first.
    EXPECT_EQ(forged.inbox.events, std::vector<std::string>{"disconnected ticket refused"});
    EXPECT_EQ(borrowed.inbox.events, std::vector<std::string>{"disconnected ticket refused"});
    EXPECT_FALSE(forged.client->sendPrivateMessage("cy", "friend-request"));
    cy.client->disconnect();
    f.run(0.2);
    // A disconnect the client asked for is also reported to its listener, with its own cause.
    EXPECT_EQ(cy.inbox.events, (std::vector<std::string>{"connected", "disconnected client request"}));
}
