#pragma once
// A UDP service over ENet: binds an address, runs its own thread that services the host and
// calls a PeerHandler (a transport-free core) for every connect, datagram and disconnect, and
// lets that core answer through the PeerLink interface. The core only ever runs on this thread.
// Used by the relay and the chat service alike.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "base/expected.h"
#include "protocol/transport.h"

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace dv::server::relay {

// What a service lets a peer send, checked by the host as packets arrive, before ENet reassembles
// them: a longer packet than its channel allows, or more data than `waitingBytes` held in
// reassembly (and in out-of-order reliable packets), and the core hears onPeerOverrun.
struct PacketLimits {
    std::size_t reliableBytes = 0;   // channel 0, per packet
    std::size_t streamBytes = 0;     // channel 1, per packet
    std::size_t largestMessage = 0;  // the longest message either way (ENet's packet size limit)
    std::size_t waitingBytes = 0;    // per peer, in ENet's hands at once
};

class EnetServiceHost final : public protocol::PeerLink {
  public:
    EnetServiceHost();
    ~EnetServiceHost() override;
    EnetServiceHost(const EnetServiceHost&) = delete;
    EnetServiceHost& operator=(const EnetServiceHost&) = delete;

    // Binds the socket; the reason when the address is bad or taken.
    dv::Expected<dv::Done, std::string> bind(const std::string& address, std::size_t maxPeers,
                                             const PacketLimits& limits);
    // "127.0.0.1:PORT" as bound.
    std::string boundAddress() const;
    std::uint16_t port() const { return port_; }

    // Starts the service thread. `onStop` runs on it when stop() is called, before the last
    // flush (the core closes its peers there); `afterTick` runs every 50 ms (for counters).
    void start(protocol::PeerHandler& handler, std::function<void()> onStop,
               std::function<void()> afterTick = {});
    void stop();
    // Runs `fn` on the service thread at its next pass.
    void post(std::function<void()> fn);
    // CPU seconds the service thread has used so far (for load figures).
    double cpuSeconds() const { return cpuSeconds_.load(); }
    // UDP datagrams the host has sent so far (ENet's count; for load figures).
    std::uint64_t datagramsSent() const { return datagramsSent_.load(); }

    // PeerLink, for the core (service thread only).
    void send(protocol::PeerId peer, protocol::Channel channel, std::span<const std::uint8_t> bytes) override;
    void sendMany(std::span<const protocol::PeerId> peers, protocol::Channel channel,
                  std::span<const std::uint8_t> bytes) override;
    void disconnect(protocol::PeerId peer, protocol::CloseCause cause) override;
    void setSilenceLimit(protocol::PeerId peer, double seconds) override;

    // ENet's intercept: looks at a datagram before ENet does (service thread only).
    int inspect(ENetHost* host);

  private:
    void run();
    void handleEvents(int firstResult, void* event);
    void closeOverruns();
    void dropSilentPeers();
    void fitSlotWindow();
    protocol::PeerId nextIdFor(ENetPeer* peer);
    ENetPeer* find(protocol::PeerId id) const;  // the connected peer of an id, or null
    double now() const;

    ENetHost* host_ = nullptr;
    std::string boundHost_;
    std::uint16_t port_ = 0;
    protocol::PeerHandler* handler_ = nullptr;
    std::function<void()> onStop_;
    std::function<void()> afterTick_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    // Peer ids (see nextIdFor): 12 bits of slot (ENet's most peers) under 20 of connect count.
    static constexpr unsigned kSlotBits = 12;
    static constexpr unsigned kConnectBits = 32 - kSlotBits;
    protocol::PeerId connects_ = 0;
    PacketLimits limits_;
    std::vector<ENetPeer*> overrun_;  // refused a packet this pass
    std::vector<ENetPeer*> senders_;  // sent data this pass (their waiting data is checked)
    struct Silence {
        double limit = 0;
        double lastHeard = 0;
    };
    std::unordered_map<protocol::PeerId, Silence> silenced_;  // peers with a silence limit
    std::mutex postMutex_;
    std::vector<std::function<void()>> posted_;
    std::vector<std::function<void()>> running_;  // the posted functions of this pass
    double startedAt_ = 0;
    std::size_t slotCapacity_ = 0;  // slots ENet allocated; it is shown the lower ones in use
    bool connectsThisPass_ = false;
    std::atomic<double> cpuSeconds_{0};
    std::atomic<std::uint64_t> datagramsSent_{0};
};

}  // namespace dv::server::relay
