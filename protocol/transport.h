#pragma once
// What a service core and a client protocol need from a transport, and nothing more: ordered
// reliable datagrams on channel 0, unreliable sequenced datagrams on channel 1, connect and
// disconnect with a cause. ENet serves real programs; SimNetwork (sim_network.h) serves tests.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace dv::protocol {

enum class Channel : std::uint8_t { Reliable = 0, Stream = 1 };
inline constexpr int kChannelCount = 2;

using PeerId = std::uint32_t;

// Why a service closed a connection; travels as the transport's disconnect value. 0 means the
// transport gave up (no answer in time).
enum class CloseCause : std::uint32_t {
    None = 0,
    ClientRequest = 1,
    Kicked = 2,
    ServerShutdown = 3,
    InvalidTicket = 4,
};

// How a service core talks to its peers.
class PeerLink {
  public:
    virtual ~PeerLink() = default;
    virtual void send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // One datagram to many peers (the transport may share one buffer).
    virtual void sendMany(std::span<const PeerId> peers, Channel channel,
                          std::span<const std::uint8_t> bytes) {
        for (PeerId p : peers) send(p, channel, bytes);
    }
    // Closes the connection after what was already sent; the core forgets the peer at once and
    // gets no onPeerDisconnected for it.
    virtual void disconnect(PeerId peer, CloseCause cause) = 0;
    // How long the transport waits on a peer it hears nothing from before it gives up on it (and
    // reports it disconnected, as a timeout); 0 restores the transport's own patience.
    virtual void setSilenceLimit(PeerId /*peer*/, double /*seconds*/) {}
};

// What a transport calls on a service core, all on one thread.
class PeerHandler {
  public:
    virtual ~PeerHandler() = default;
    virtual void onPeerConnected(PeerId peer) = 0;
    virtual void onPeerData(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) = 0;
    virtual void onPeerDisconnected(PeerId peer) = 0;
    // The peer sent more than the service allows before its datagram could be whole (a packet
    // beyond its channel's limit, or too much at once in reassembly); the core closes it.
    virtual void onPeerOverrun(PeerId peer) = 0;
    // Called regularly with the transport's monotonic time in seconds.
    virtual void onTick(double nowSeconds) = 0;
};

struct TransportEvent {
    enum class Kind { Connected, Data, Disconnected };
    Kind kind = Kind::Data;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> bytes;
    std::uint32_t closeValue = 0;  // Disconnected: the service's CloseCause, 0 for a timeout
};

// The client end of one connection.
class ClientTransport {
  public:
    virtual ~ClientTransport() = default;
    // Starts connecting to "host:port" (or a simulated address); false when the address is bad.
    virtual bool connect(std::string_view address) = 0;
    virtual void send(Channel channel, std::span<const std::uint8_t> bytes) = 0;
    // Graceful close: queued data goes first; a Disconnected event follows.
    virtual void disconnect() = 0;
    // Appends the events that arrived since the last poll, in arrival order.
    virtual void poll(std::vector<TransportEvent>& out) = 0;
    // Pushes queued datagrams out now.
    virtual void flush() {}
    // The transport's estimate of the time to the service and back, 0 when it has none.
    virtual double roundTripSeconds() const { return 0; }
};

}  // namespace dv::protocol
