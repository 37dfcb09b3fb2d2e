// Who a direct message is from, end to end: the real chat service inside dashvale-server and a
// real headless client in the menu. A connection that names a user id or a nickname its ticket
// was not issued for is refused at the door, and the invitations it pushes onto the wire right
// behind its hello reach nobody; the same player under its own name is heard (and its friend
// request accepted by the autopilot).
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "dv/version.h"
#include "integration/backend/http_client.h"
#include "integration/party/party_client.h"
#include "protocol/chat_messages.h"
#include "protocol/message.h"
#include "services/chat/chat_client.h"
#include "services/net/enet_transport.h"

using namespace std::chrono_literals;

namespace {

struct TempDir : dv::testing::ScratchDir {
    TempDir() : ScratchDir("dv-chat-sender") {}
};

// Services the chat clients until `done` or five seconds of real time.
bool pump(const std::vector<dv::services::chat::ChatClient*>& clients, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
        for (auto* c : clients) c->service();
        std::this_thread::sleep_for(1ms);
    }
    return done();
}

// Hears whether the service closed the connection.
using dv::services::chat::ChatState;

struct Door : dv::services::chat::ChatListener {
    bool closed = false;
    void onDisconnected(dv::services::chat::DisconnectCause) override { closed = true; }
};

}  // namespace

TEST(ChatSender, OnlyTheTicketHoldersOwnNameReachesAnyone) {
    TempDir dir;
    auto server = dv::testing::ServerProcess::startSuite(dir.path);
    ASSERT_TRUE(server);
    // B waits in the menu for a friend request from Mallory, and ends once it accepted one.
    dv::testing::PartyClient b(dir.path, server->port(), "B", 5,
                               {"--errand", "accept-friend:MalloryRun", "--until", "errands-done"});
    ASSERT_TRUE(dv::testing::waitUntil([&] { return b.logged("chat: Connected to chat"); }, 60s)) << b.tail();
    const std::string bNick = b.nickname();

    // Mallory is a real player with a real ticket, for the nickname "MalloryRun" only.
    dv::testing::BackendHttp http(server->port());
    std::string session = http.registerPlayer(http.createAccount("MalloryRun"), dv::kVersion);
    dv::testing::Reply ticket = http.post("/v1/tickets", dv::testing::Json::object(), session);
    ASSERT_EQ(ticket.status, 200) << ticket.text;
    std::string chatAddress = http.get("/v1/endpoints").body.value("chat", "");
    ASSERT_FALSE(chatAddress.empty());

    struct Impostor {
        const char* what;
        const char* userId;
        const char* nickname;
    };
    const Impostor impostors[] = {
        {"another player's user id", "AdaRunner", "AdaRunner"},
        {"its own user id under another nickname", "MalloryRun", "AdaRunner"},
        {"the other player's own nickname", bNick.c_str(), bNick.c_str()},
    };
    for (const auto& i : impostors) {
        Door door;
        dv::protocol::ClientTransport* wire = nullptr;
        dv::services::chat::ChatClient impostor(door, [&wire] {
            auto t = dv::services::net::makeEnetTransport();
            wire = t.get();
            return t;
        });
        impostor.setAuthUserId(i.userId);
        impostor.setAuthNickname(i.nickname);
        impostor.setTicket(ticket.body.value("ticket", ""));
        ASSERT_TRUE(impostor.connect(chatAddress)) << i.what;
        // Its hello goes out once the link is up; the messages follow it without waiting for a welcome.
        ASSERT_TRUE(pump({&impostor}, [&] { return impostor.state() != ChatState::Connecting; })) << i.what;
        for (const char* content : {"party-invite", "friend-request"})
            wire->send(dv::protocol::Channel::Reliable,
                       dv::protocol::encode(dv::protocol::chat::SendPrivate{bNick, content}));
        wire->flush();
        EXPECT_TRUE(pump({&impostor}, [&] { return door.closed; })) << i.what << ": the door stayed open";
        EXPECT_FALSE(impostor.canChat()) << i.what << " was let in";
    }

    // The same ticket under its own name is heard: B's autopilot accepts the request and ends.
    dv::services::chat::ChatListener quiet;
    dv::services::chat::ChatClient mallory(quiet);
    mallory.setAuthUserId("MalloryRun");
    mallory.setAuthNickname("MalloryRun");
    mallory.setTicket(ticket.body.value("ticket", ""));
    ASSERT_TRUE(mallory.connect(chatAddress));
    ASSERT_TRUE(pump({&mallory}, [&] { return mallory.canChat(); })) << server->stderrText();
    mallory.sendPrivateMessage(bNick, "friend-request");
    pump({&mallory}, [&] { return b.logged("a friend request!"); });
    ASSERT_EQ(b.wait(60s), 0) << b.tail();

    EXPECT_TRUE(b.logged("MalloryRun has sent " + bNick + " a friend request!")) << b.tail();
    EXPECT_FALSE(b.logged("a party invitation!")) << b.tail();
    EXPECT_EQ(b.captures(R"(chat: (\S+) has sent)").size(), 1u) << "only the honest request was heard\n"
                                                                << b.tail();
}
