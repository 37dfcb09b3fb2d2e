#include "services/net/enet_transport.h"

#include <enet/enet.h>
#include <enet/time.h>

#include <mutex>
#include <string>

#include "base/address.h"

namespace dv::services::net {

namespace {

using protocol::Channel;
using protocol::TransportEvent;

void ensureEnet() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

class EnetClientTransport final : public protocol::ClientTransport {
  public:
    EnetClientTransport() { ensureEnet(); }
    ~EnetClientTransport() override {
        if (peer_ && peer_->state != ENET_PEER_STATE_DISCONNECTED) {
            // Tell the service at once; nobody will service this host again.
            enet_peer_disconnect_now(peer_, static_cast<enet_uint32>(protocol::CloseCause::ClientRequest));
        }
        if (host_) enet_host_destroy(host_);
    }

    bool connect(std::string_view address) override {
        if (host_) return false;
        auto hp = parseHostPort(address);
        if (!hp || hp->port == 0) return false;
        ENetAddress addr{};
        if (enet_address_set_host_ip(&addr, hp->host.c_str()) != 0 &&
            enet_address_set_host(&addr, hp->host.c_str()) != 0)
            return false;
        addr.port = hp->port;
        host_ = enet_host_create(nullptr, 1, protocol::kChannelCount, 0, 0);
        if (!host_) return false;
        peer_ = enet_host_connect(host_, &addr, protocol::kChannelCount, 0);
        if (!peer_) return false;
        // As patient as the relay with its peers (server/relay/enet_host.cpp): on a lossy link
        // a datagram may need six tries at doubling intervals before it is answered.
        enet_peer_timeout(peer_, 0, 10000, 20000);
        return true;
    }

    void send(Channel channel, std::span<const std::uint8_t> bytes) override {
        if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return;
        lastSent_ = enet_time_get();
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                                channel == Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        if (enet_peer_send(peer_, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
    }

    void disconnect() override {
        if (!peer_ || closing_) return;
        closing_ = true;
        // Packets already queued go out first, so poll() must continue until the Disconnected
        // event arrives.
        enet_peer_disconnect_later(peer_, static_cast<enet_uint32>(protocol::CloseCause::ClientRequest));
    }

    void poll(std::vector<TransportEvent>& out) override {
        if (!host_ || done_) return;
        ENetEvent event;
        // A zero timeout takes what is ready without waiting.
        while (!done_ && enet_host_service(host_, &event, 0) > 0) {
            TransportEvent e;
            switch (event.type) {
                case ENET_EVENT_TYPE_CONNECT:
                    e.kind = TransportEvent::Kind::Connected;
                    break;
                case ENET_EVENT_TYPE_RECEIVE:
                    e.kind = TransportEvent::Kind::Data;
                    e.channel = event.channelID == 1 ? Channel::Stream : Channel::Reliable;
                    e.bytes.assign(event.packet->data, event.packet->data + event.packet->dataLength);
                    enet_packet_destroy(event.packet);
                    break;
                // A connection attempt that fails also ends here, without a Connected event before
                // it.
                case ENET_EVENT_TYPE_DISCONNECT:
                    e.kind = TransportEvent::Kind::Disconnected;
                    e.closeValue = event.data;
                    done_ = true;
                    peer_ = nullptr;
                    break;
                case ENET_EVENT_TYPE_NONE:
                    continue;
            }
            out.push_back(std::move(e));
        }
    }

    double roundTripSeconds() const override { return peer_ ? peer_->roundTripTime / 1000.0 : 0; }

    // The relay drops a racing member it has not heard from for a moment. A player with nothing
    // to send (its runner over the line) may also have nothing to answer, and ENet sends its own
    // ping only after a quiet spell of receiving and holds it back while a reliable datagram
    // waits for a resend, at doubling intervals on a lossy link: a quiet sender pings itself.
    void flush() override {
        if (!host_ || done_) return;
        if (peer_ && peer_->state == ENET_PEER_STATE_CONNECTED &&
            ENET_TIME_DIFFERENCE(enet_time_get(), lastSent_) >= kKeepAliveMs) {
            enet_peer_ping(peer_);
            lastSent_ = enet_time_get();
        }
        enet_host_flush(host_);
    }

  private:
    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
    bool closing_ = false;
    bool done_ = false;
    enet_uint32 lastSent_ = 0;
    static constexpr enet_uint32 kKeepAliveMs = 250;
};

}  // namespace

std::unique_ptr<protocol::ClientTransport> makeEnetTransport() {
    return std::make_unique<EnetClientTransport>();
}

}  // namespace dv::services::net
