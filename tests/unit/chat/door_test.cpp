// The relay and the chat service keep one door: a hello is let in by both or refused by both,
// the nickname checked alike.
#include <gtest/gtest.h>

#include <ctime>

#include "protocol/chat_messages.h"
#include "protocol/relay_messages.h"
#include "server/chat/chat_core.h"
#include "server/relay/relay_core.h"
#include "unit/relay/recording_link.h"

using namespace dv;
using dv::testing::RecordingLink;
using protocol::Channel;
using protocol::CloseCause;

namespace {

// One relay core and one chat core that trust the same ticket key.
struct TwoDoors {
    // Must stay the first member: the initialisers of both cores below read the public key, and
    // members are initialised in the order of declaration.
    protocol::KeyPair key = protocol::generateKeyPair();
    // Declared ahead of the cores, which are handed these links when they are built.
    RecordingLink relayLink, chatLink;
    server::relay::RelayCore relay{relaySettings(), relayLink};
    server::chat::ChatCore chat{server::chat::ChatSettings{key.publicKey, {}}, chatLink};

    // Called from the initialiser of relay, while the struct is still being built, so it may read
    // only members declared above that one, here just the key.
    server::relay::RelaySettings relaySettings() const {
        server::relay::RelaySettings s;
        s.ticketKey = key.publicKey;
        return s;
    }
    // The ticket runs out 600 seconds from now and is signed with the secret half of the key whose
    // public half both cores hold. Its signature and its expiry are thus in order, which leaves
    // the nickname to decide.
    std::string ticket(const std::string& user, const std::string& nickname) const {
        return protocol::signTicket({user, nickname, static_cast<std::int64_t>(std::time(nullptr)) + 600},
                                    key.secretKey);
    }
    // The same hello, but for the version byte each service expects.
    void knock(const std::string& user, const std::string& nickname, const std::string& ticketText) {
        // Peer 1 can be used on both sides because each core has a link of its own. The calls go
        // straight into the cores with no network between, so whatever they answer is already
        // recorded when this returns.
        relay.onPeerConnected(1);
        relay.onPeerData(
            1, Channel::Reliable,
            protocol::encode(protocol::relay::Hello{protocol::relay::kVersion, user, nickname, ticketText}));
        chat.onPeerConnected(1);
        chat.onPeerData(
            1, Channel::Reliable,
            protocol::encode(protocol::chat::Hello{protocol::chat::kVersion, user, nickname, ticketText}));
    }
};

}  // namespace

// A hello may leave its nickname empty, and the ticket's then stands; otherwise the two must match
// byte for byte. "Ana" with a ticket for "Ana" is let in, while "ana" or "Ana " is refused, as
// case and spaces are not evened out.
TEST(ServiceDoors, TheChatRefusesTheNicknamesTheRelayRefuses) {
    struct Case {
        const char* what;
        std::string helloNickname;
        std::string ticketNickname;
        bool welcomed;
    };
    const Case cases[] = {
        {"no nickname", "", "Ana", true},
        {"the ticket's nickname", "Ana", "Ana", true},
        {"another nickname", "Bo", "Ana", false},
        {"the nickname in other case", "ana", "Ana", false},
        {"the nickname with a space after it", "Ana ", "Ana", false},
        {"a nickname the ticket does not have", "Ana", "", false},
    };
    for (const auto& c : cases) {
        // Fresh cores and links for every row, so that peer 1, the closed lists and the refused
        // count start from nothing.
        TwoDoors doors;
        doors.knock("ana", c.helloNickname, doors.ticket("ana", c.ticketNickname));
        auto relayWelcome = doors.relayLink.received<protocol::relay::Welcome>(1);
        auto chatWelcome = doors.chatLink.received<protocol::chat::Welcome>(1);
        if (c.welcomed) {
            ASSERT_EQ(relayWelcome.size(), 1u) << c.what;
            // The name comes from the ticket, not from the hello: the row with an empty nickname
            // is still welcomed as "Ana".
            EXPECT_EQ(relayWelcome[0].nickname, c.ticketNickname) << c.what;
            ASSERT_EQ(chatWelcome.size(), 1u) << c.what;
            EXPECT_EQ(chatWelcome[0].userId, "ana") << c.what;
            EXPECT_TRUE(doors.relayLink.closed.empty()) << c.what;
            EXPECT_TRUE(doors.chatLink.closed.empty()) << c.what;
        } else {
            for (RecordingLink* link : {&doors.relayLink, &doors.chatLink}) {
                EXPECT_EQ(link->bytesTo(1), 0u) << c.what << ": answered before the door held";
                ASSERT_EQ(link->closed.size(), 1u) << c.what;
                // A nickname that does not match is closed with the same cause as a bad ticket, so
                // the client is not told which of the two was wrong.
                EXPECT_EQ(link->closed[0].second, CloseCause::InvalidTicket) << c.what;
            }
            // A refused peer is no longer counted among the connected ones; it shows only in the
            // refused total.
            EXPECT_EQ(doors.chat.peerCount(), 0u) << c.what;
            EXPECT_EQ(doors.chat.stats().refused, 1u) << c.what;
        }
    }
}
