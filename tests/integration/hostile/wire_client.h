#pragma once
// A client that speaks the relay's wire protocol itself over the game's ENet transport: honest
// when the test sends honest messages, hostile when it sends anything else. It keeps every
// datagram it is sent and how its connection ended.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "protocol/message.h"
#include "protocol/relay_messages.h"
#include "services/net/enet_transport.h"

namespace dv::testing {

struct WireClient {
    std::string user;
    std::unique_ptr<protocol::ClientTransport> transport = services::net::makeEnetTransport();
    bool connected = false;
    std::optional<std::uint32_t> closedWith;  // the relay's close cause
    std::vector<protocol::TransportEvent> received;

    void pump() {
        std::vector<protocol::TransportEvent> events;
        transport->poll(events);
        for (auto& e : events) {
            if (e.kind == protocol::TransportEvent::Kind::Connected) connected = true;
            if (e.kind == protocol::TransportEvent::Kind::Disconnected) closedWith = e.closeValue;
            if (e.kind == protocol::TransportEvent::Kind::Data) received.push_back(std::move(e));
        }
    }
    void sendRaw(protocol::Channel channel, std::span<const std::uint8_t> bytes) {
        transport->send(channel, bytes);
        transport->flush();
    }
    template <typename Msg>
    void send(const Msg& m, protocol::Channel channel = protocol::Channel::Reliable) {
        auto bytes = protocol::encode(m);
        sendRaw(channel, bytes);
    }
    // Every datagram of this message type received so far, in arrival order.
    template <typename Msg>
    std::vector<Msg> got() const {
        std::vector<Msg> out;
        for (auto& e : received) {
            Msg m;
            if (protocol::decode(e.bytes, m)) out.push_back(std::move(m));
        }
        return out;
    }
    bool open() const { return connected && !closedWith; }
};

}  // namespace dv::testing
