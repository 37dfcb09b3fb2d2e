#pragma once
// Reads a fuzz input as a session at a service core: peers connect, present their tickets, send
// datagrams, fall silent and leave while time moves, all as the bytes say. The core under test
// answers through the recording link, where the target checks what it sends.
#include <cstdint>
#include <ctime>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "protocol/hello.h"
#include "protocol/message.h"
#include "protocol/signed_token.h"
#include "protocol/transport.h"

namespace dv::fuzz {

inline constexpr int kScriptPeers = 6;  // peers 0..3 hold tickets (users u0..u3), 4 and 5 do not

// Keys and tickets are made once: signing is slow next to a fuzz iteration.
struct ScriptKeys {
    protocol::KeyPair key = protocol::generateKeyPair();
    std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    std::vector<std::vector<std::uint8_t>> hellos;
    ScriptKeys() {
        for (int i = 0; i < 4; ++i) {
            std::string user = "u" + std::to_string(i);
            auto ticket = protocol::signTicket({user, user, now + 3600}, key.secretKey);
            hellos.push_back(protocol::encode(protocol::Hello{1, user, user, ticket}));
        }
    }
};

inline const ScriptKeys& scriptKeys() {
    static const ScriptKeys keys;
    return keys;
}

// A core's settings that take the script's tickets, at the script's clock.
template <typename Settings>
Settings ticketSettings() {
    Settings s;
    s.ticketKey = scriptKeys().key.publicKey;
    s.unixNow = [] { return scriptKeys().now; };
    return s;
}

// The core's side of the wire: who is connected and every datagram sent, checked as it goes.
class RecordingLink : public protocol::PeerLink {
  public:
    std::function<void(protocol::PeerId, protocol::Channel, std::span<const std::uint8_t>)> onSend;
    bool connected[kScriptPeers + 1] = {};

    void send(protocol::PeerId peer, protocol::Channel channel,
              std::span<const std::uint8_t> bytes) override {
        if (peer == 0 || peer > kScriptPeers || !connected[peer]) __builtin_trap();  // sent to nobody
        if (onSend) onSend(peer, channel, bytes);
    }
    void disconnect(protocol::PeerId peer, protocol::CloseCause) override {
        if (peer == 0 || peer > kScriptPeers) __builtin_trap();
        connected[peer] = false;
    }
};

// Steps of a script, one opcode byte each:
//   0 connect peer p          1 peer p sends its hello
//   2 peer p sends a datagram: channel byte, u16 length, the bytes
//   3 time moves by n × 50 ms 4 peer p goes (the transport reports it disconnected)
template <typename Core>
void runScript(Core& core, RecordingLink& link, const ScriptKeys& keys, std::span<const std::uint8_t> in) {
    double now = 0;
    std::size_t at = 0;
    auto next = [&]() -> std::uint8_t { return at < in.size() ? in[at++] : 0; };
    core.onTick(now);
    while (at < in.size()) {
        std::uint8_t op = next() % 5;
        protocol::PeerId peer = 1 + next() % kScriptPeers;
        bool on = link.connected[peer];
        switch (op) {
            case 0:
                if (!on) {
                    link.connected[peer] = true;
                    core.onPeerConnected(peer);
                }
                break;
            case 1:
                if (on && peer <= 4)
                    core.onPeerData(peer, protocol::Channel::Reliable, keys.hellos[peer - 1]);
                break;
            case 2: {
                auto channel = next() % 2 ? protocol::Channel::Stream : protocol::Channel::Reliable;
                std::size_t len = next();
                len |= static_cast<std::size_t>(next()) << 8;
                len = std::min(len, in.size() - at);
                if (on) core.onPeerData(peer, channel, in.subspan(at, len));
                at += len;
                break;
            }
            case 3:
                now += 0.05 * next();
                core.onTick(now);
                break;
            case 4:
                if (on) {
                    link.connected[peer] = false;
                    core.onPeerDisconnected(peer);
                }
                break;
        }
    }
}

}  // namespace dv::fuzz
