// Peers that send packets beyond the relay's limits, over real ENet on loopback: the packet is
// refused as it arrives, before it is reassembled, and the peer is closed, so the relay's memory
// stays flat however many do it. Every wait is bounded.
#include <enet/enet.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "integration/relay/local_relay.h"
#include "protocol/message.h"
#include "server/chat/chat_service.h"
#include "server/relay/relay_service.h"

using namespace dv;
namespace w = dv::protocol::relay;
using protocol::CloseCause;

namespace {

// This process's memory (the relay runs in it), in KiB: "VmRSS:" resident now, "VmHWM:" the
// most resident since the peak was last reset. A packet reassembled and then dropped is gone
// by the end; the peak still shows it.
long statusKiB(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
    return -1;
}
void resetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A bare ENet client: sends whatever it is given, however long.
struct RawPeer {
    ENetHost* host = nullptr;
    ENetPeer* peer = nullptr;
    bool connected = false;
    bool welcomed = false;
    std::optional<std::uint32_t> closedWith;
};

class Overrun : public dv::testing::LocalRelayTest {
  protected:
    std::vector<std::unique_ptr<RawPeer>> peers;

    void SetUp() override {
        enet_initialize();
        LocalRelayTest::SetUp();
    }
    void TearDown() override {
        for (auto& p : peers) enet_host_destroy(p->host);
    }

    // To the relay, or to the service on `port`.
    RawPeer& connect(std::uint16_t port = 0) {
        auto p = std::make_unique<RawPeer>();
        p->host = enet_host_create(nullptr, 1, protocol::kChannelCount, 0, 0);
        ENetAddress to{};
        enet_address_set_host_ip(&to, "127.0.0.1");
        to.port = port ? port : relay->port();
        p->peer = enet_host_connect(p->host, &to, protocol::kChannelCount, 0);
        peers.push_back(std::move(p));
        return *peers.back();
    }
    void send(RawPeer& p, protocol::Channel channel, ENetPacket* packet) {
        ASSERT_EQ(enet_peer_send(p.peer, static_cast<enet_uint8>(channel), packet), 0);
        enet_host_flush(p.host);
    }
    void hello(RawPeer& p, const std::string& user) {
        auto bytes = protocol::encode(w::Hello{w::kVersion, user, user, ticket(user)});
        send(p, protocol::Channel::Reliable,
             enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE));
    }

    // Services every client about every millisecond until done, for at most `seconds`.
    bool pumpUntil(const std::function<bool()>& done, double seconds) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < until) {
            for (auto& p : peers) {
                ENetEvent e;
                while (p->host && enet_host_service(p->host, &e, 0) > 0) {
                    if (e.type == ENET_EVENT_TYPE_CONNECT) p->connected = true;
                    if (e.type == ENET_EVENT_TYPE_DISCONNECT) p->closedWith = e.data;
                    if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                        p->welcomed = true;
                        enet_packet_destroy(e.packet);
                    }
                }
            }
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    bool all(bool RawPeer::*flag) const {
        for (auto& p : peers)
            if (!((*p).*flag)) return false;
        return true;
    }
};

}  // namespace

// 16 peers with a 16 MiB packet each once raised the relay's memory by 258 MB: each packet was
// reassembled whole before its size was looked at.
TEST_F(Overrun, SixteenPeersSendingSixteenMebibytesAreClosedAndCostTheRelayLittle) {
    constexpr int kPeers = 16;
    for (int i = 0; i < kPeers; ++i) connect();
    ASSERT_TRUE(pumpUntil([&] { return all(&RawPeer::connected); }, 5));
    for (int i = 0; i < kPeers; i += 2) hello(*peers[i], "member" + std::to_string(i));
    ASSERT_TRUE(pumpUntil(
        [&] {
            for (int i = 0; i < kPeers; i += 2)
                if (!peers[i]->welcomed) return false;
            return true;
        },
        5));

    // One buffer, shared by every client's send, so the clients' own memory is there before the
    // count starts.
    constexpr std::size_t kBig = 16u << 20;
    ENetPacket* big = enet_packet_create(nullptr, kBig, ENET_PACKET_FLAG_RELIABLE);
    std::memset(big->data, 0x05, kBig);
    ++big->referenceCount;  // held until the count is done, whatever the clients do with it
    for (auto& p : peers) send(*p, protocol::Channel::Reliable, big);
    resetPeak();
    long before = statusKiB("VmRSS:");

    // Sooner than the door's 10 s for a hello: they are closed for the packet.
    bool allClosed = pumpUntil(
        [&] {
            for (auto& p : peers)
                if (!p->closedWith) return false;
            return true;
        },
        3);
    long grownKiB = statusKiB("VmHWM:") - before;
    std::printf("relay memory under %d peers x 16 MiB: peak +%ld KiB\n", kPeers, grownKiB);
    for (auto& p : peers) enet_peer_reset(p->peer);
    if (--big->referenceCount == 0) enet_packet_destroy(big);
    ASSERT_TRUE(allClosed);
    for (int i = 0; i < kPeers; ++i)
        EXPECT_EQ(*peers[i]->closedWith,
                  static_cast<std::uint32_t>(i % 2 == 0 ? CloseCause::Kicked : CloseCause::InvalidTicket))
            << "peer " << i << (i % 2 == 0 ? " (said hello)" : " (no hello)");
    EXPECT_LT(grownKiB, 16 * 1024) << "the relay reassembled what it should have refused";
    EXPECT_TRUE(pumpUntil([&] { return relay->snapshot().peers == 0; }, 2));
}

// The limits are the protocol's, per channel, to the byte; a packet at its limit is read (and
// here dropped as no message), one byte more closes the connection.
TEST_F(Overrun, EachChannelsLimitHoldsToTheByte) {
    struct Case {
        const char* what;
        protocol::Channel channel;
        std::size_t bytes;
        enet_uint32 flags;
        bool closed;
    };
    const Case cases[] = {
        {"reliable at its limit", protocol::Channel::Reliable, w::kMaxReliableDatagram,
         ENET_PACKET_FLAG_RELIABLE, false},
        {"reliable one byte over", protocol::Channel::Reliable, w::kMaxReliableDatagram + 1,
         ENET_PACKET_FLAG_RELIABLE, true},
        {"stream at its limit", protocol::Channel::Stream, w::kMaxStreamDatagram, 0, false},
        {"stream one byte over, in one datagram", protocol::Channel::Stream, w::kMaxStreamDatagram + 1, 0,
         true},
        {"stream in fragments", protocol::Channel::Stream, 4000, ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT, true},
    };
    for (const auto& c : cases) {
        RawPeer& p = connect();
        ASSERT_TRUE(pumpUntil([&] { return p.connected; }, 5)) << c.what;
        hello(p, "ana");
        ASSERT_TRUE(pumpUntil([&] { return p.welcomed; }, 5)) << c.what;
        std::vector<std::uint8_t> junk(c.bytes, 0x7f);  // no message type
        send(p, c.channel, enet_packet_create(junk.data(), junk.size(), c.flags));
        // A close comes within a pass or two; a peer still open after half a second is kept.
        pumpUntil([&] { return p.closedWith.has_value(); }, 0.5);
        EXPECT_EQ(p.closedWith.has_value(), c.closed) << c.what;
        if (c.closed && p.closedWith) {
            EXPECT_EQ(*p.closedWith, static_cast<std::uint32_t>(CloseCause::Kicked)) << c.what;
        }
    }
}

// The chat's host keeps its own limit (4096 bytes) the same way, at the door too.
TEST_F(Overrun, TheChatRefusesALongPacketBeforeItsHello) {
    server::chat::ChatServiceSettings s;
    s.core.ticketKey = key.publicKey;
    auto started = server::chat::startService(s);
    ASSERT_TRUE(started) << started.error();
    auto chat = std::move(*started);
    RawPeer& p = connect(chat->port());
    ASSERT_TRUE(pumpUntil([&] { return p.connected; }, 5));
    std::vector<std::uint8_t> longer(protocol::chat::kMaxDatagram + 1, 0x01);
    send(p, protocol::Channel::Reliable,
         enet_packet_create(longer.data(), longer.size(), ENET_PACKET_FLAG_RELIABLE));
    ASSERT_TRUE(pumpUntil([&] { return p.closedWith.has_value(); }, 2)) << "sooner than the door's 10 s";
    EXPECT_EQ(*p.closedWith, static_cast<std::uint32_t>(CloseCause::InvalidTicket));
    EXPECT_TRUE(pumpUntil([&] { return chat->snapshot().refused == 1; }, 1));
}
