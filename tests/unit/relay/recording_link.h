#pragma once
// A PeerLink that keeps what a service core sent and whom it closed, for tests that drive a core
// (the relay's or the chat's) directly.
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

#include "protocol/message.h"
#include "protocol/transport.h"

namespace dv::testing {

struct RecordingLink : protocol::PeerLink {
    struct Sent {
        protocol::PeerId peer;
        protocol::Channel channel;
        std::vector<std::uint8_t> bytes;
    };
    std::vector<Sent> sent;
    std::vector<std::pair<protocol::PeerId, protocol::CloseCause>> closed;
    std::vector<std::pair<protocol::PeerId, double>> silenceLimits;  // as asked, in order
    void send(protocol::PeerId peer, protocol::Channel channel,
              std::span<const std::uint8_t> bytes) override {
        sent.push_back({peer, channel, {bytes.begin(), bytes.end()}});
    }
    void disconnect(protocol::PeerId peer, protocol::CloseCause cause) override {
        closed.push_back({peer, cause});
    }
    void setSilenceLimit(protocol::PeerId peer, double seconds) override {
        silenceLimits.push_back({peer, seconds});
    }
    std::size_t bytesTo(protocol::PeerId peer) const {
        std::size_t n = 0;
        for (auto& s : sent)
            if (s.peer == peer) n += s.bytes.size();
        return n;
    }
    template <typename Msg>
    std::vector<Msg> received(protocol::PeerId peer) const {
        std::vector<Msg> out;
        for (auto& s : sent) {
            Msg m;
            if (s.peer == peer && protocol::decode(s.bytes, m)) out.push_back(m);
        }
        return out;
    }
};

}  // namespace dv::testing
