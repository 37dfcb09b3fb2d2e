#include "server/relay/enet_host.h"

#include <arpa/inet.h>
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <mutex>

#include "base/address.h"
#include "engine/log.h"

namespace dv::server::relay {

namespace {

void ensureEnet() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

protocol::PeerId idOf(ENetPeer* peer) {
    return static_cast<protocol::PeerId>(reinterpret_cast<std::uintptr_t>(peer->data));
}

constexpr int kMaxEventsPerPass = 100000;
constexpr double kReportSeconds = 0.05;
// Free slots kept inside the window ENet walks (see fitSlotWindow): at least this many, and
// half as many again as are in use, so the connects of one pass always find a slot.
constexpr std::size_t kMinFreeSlots = 128;
constexpr int kSocketBufferBytes = 4 * 1024 * 1024;
constexpr enet_uint32 kIdleWaitMs = 10;
// ENet gives up on a peer when a reliable datagram to it (a ping at the least, sent after its
// ping interval without word from the peer) stays unanswered this long. ENet resends at doubling
// intervals; at 10 % loss each way a datagram now and then needs six tries, which a 5 s minimum
// took for a dead peer. A racing room's members are watched closer (setSilenceLimit).
constexpr enet_uint32 kTimeoutMinimumMs = 10000;
constexpr enet_uint32 kTimeoutMaximumMs = 20000;

// The host whose thread this is: ENet's intercept has no user pointer, and each host runs on a
// thread of its own.
thread_local EnetServiceHost* tServiceHost = nullptr;

int ENET_CALLBACK interceptDatagram(ENetHost* host, ENetEvent*) {
    return tServiceHost ? tServiceHost->inspect(host) : 0;
}

// The peer a datagram claims to come from, when ENet would take it as that peer's.
ENetPeer* senderOf(ENetHost* host, enet_uint16 header) {
    enet_uint16 peerId = header & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
    if (peerId >= host->peerCount) return nullptr;  // a connect, or nobody
    ENetPeer* peer = &host->peers[peerId];
    if (peer->state != ENET_PEER_STATE_CONNECTED && peer->state != ENET_PEER_STATE_DISCONNECT_LATER)
        return nullptr;
    if (peer->address.host != host->receivedAddress.host || peer->address.port != host->receivedAddress.port)
        return nullptr;
    return peer;
}

}  // namespace

EnetServiceHost::EnetServiceHost() {
    ensureEnet();
}

EnetServiceHost::~EnetServiceHost() {
    stop();
    if (!host_) return;
    host_->peerCount = slotCapacity_;  // ENet resets every slot it allocated
    enet_host_destroy(host_);
}

// ENet walks every peer slot of the host several times a pass, in use or not. ENet gives a
// connect the first free slot, so the slots in use gather at the bottom: the host shows ENet
// only the slots up to the highest one in use plus a margin of free ones, and a pass costs in
// proportion to the peers it has rather than to the most it may have.
void EnetServiceHost::fitSlotWindow() {
    std::size_t used = 0, top = 0;
    for (std::size_t i = 0; i < host_->peerCount; ++i)
        if (host_->peers[i].state != ENET_PEER_STATE_DISCONNECTED) {
            ++used;
            top = i + 1;
        }
    std::size_t window = std::max(top, used + std::max(kMinFreeSlots, used / 2));
    host_->peerCount = std::min(window, slotCapacity_);
}

dv::Expected<dv::Done, std::string> EnetServiceHost::bind(const std::string& address, std::size_t maxPeers,
                                                          const PacketLimits& limits) {
    auto hp = parseHostPort(address);
    if (!hp) return dv::unexpected("address must be host:port, got '" + address + "'");
    ENetAddress addr{};
    if (enet_address_set_host_ip(&addr, hp->host.c_str()) != 0 &&
        enet_address_set_host(&addr, hp->host.c_str()) != 0)
        return dv::unexpected("unknown host '" + hp->host + "'");
    addr.port = hp->port;
    if (maxPeers > ENET_PROTOCOL_MAXIMUM_PEER_ID) maxPeers = ENET_PROTOCOL_MAXIMUM_PEER_ID;
    host_ = enet_host_create(&addr, maxPeers, protocol::kChannelCount, 0, 0);
    if (!host_) return dv::unexpected("cannot bind " + address + " (in use?)");
    // ENet's defaults let a peer have 32 MiB in reassembly before anything is checked.
    limits_ = limits;
    host_->maximumPacketSize = limits.largestMessage;
    host_->maximumWaitingData = limits.waitingBytes;
    host_->intercept = interceptDatagram;
    // Room for bursts while a pass runs (the kernel caps this at net.core.rmem_max/wmem_max).
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kSocketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, kSocketBufferBytes);
    char ip[64] = {0};
    enet_address_get_host_ip(&host_->address, ip, sizeof ip);
    boundHost_ = ip;
    port_ = host_->address.port;
    slotCapacity_ = host_->peerCount;
    fitSlotWindow();
    return dv::Done{};
}

std::string EnetServiceHost::boundAddress() const {
    return boundHost_ + ":" + std::to_string(port_);
}

double EnetServiceHost::now() const {
    return steadySeconds() - startedAt_;
}

void EnetServiceHost::start(protocol::PeerHandler& handler, std::function<void()> onStop,
                            std::function<void()> afterTick) {
    handler_ = &handler;
    onStop_ = std::move(onStop);
    afterTick_ = std::move(afterTick);
    startedAt_ = steadySeconds();
    thread_ = std::thread([this] { run(); });
}

void EnetServiceHost::stop() {
    if (!thread_.joinable()) return;
    stopping_ = true;
    thread_.join();
}

void EnetServiceHost::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

// Reads the commands of a datagram as ENet will (ENet checks each again): a data command of a
// packet longer than its channel allows marks the peer and drops the datagram, so the packet is
// never reassembled. Anything this does not understand is left to ENet, which drops it.
int EnetServiceHost::inspect(ENetHost* host) {
    const enet_uint8* data = host->receivedData;
    const enet_uint8* end = data + host->receivedDataLength;
    if (host->receivedDataLength < sizeof(enet_uint16)) return 0;
    enet_uint16 header = ntohs(reinterpret_cast<const ENetProtocolHeader*>(data)->peerID);
    if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return 0;
    ENetPeer* peer = senderOf(host, header);
    if (!peer || !peer->data) return 0;
    if (!silenced_.empty())
        if (auto it = silenced_.find(idOf(peer)); it != silenced_.end()) it->second.lastHeard = now();
    data += (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) ? sizeof(ENetProtocolHeader) : sizeof(enet_uint16);
    bool sends = false;
    while (data + sizeof(ENetProtocolCommandHeader) <= end) {
        const auto* command = reinterpret_cast<const ENetProtocol*>(data);
        enet_uint8 number = command->header.command & ENET_PROTOCOL_COMMAND_MASK;
        std::size_t size = number < ENET_PROTOCOL_COMMAND_COUNT ? enet_protocol_command_size(number) : 0;
        if (size == 0 || data + size > end) break;
        data += size;
        std::size_t carried = 0, packet = 0;
        switch (number) {
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                carried = packet = ntohs(command->sendReliable.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
                carried = packet = ntohs(command->sendUnreliable.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
                carried = packet = ntohs(command->sendUnsequenced.dataLength);
                break;
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                carried = ntohs(command->sendFragment.dataLength);
                packet = ntohl(command->sendFragment.totalLength);
                break;
            default:
                continue;
        }
        std::size_t limit = command->header.channelID == static_cast<enet_uint8>(protocol::Channel::Stream)
                                ? limits_.streamBytes
                                : limits_.reliableBytes;
        if (packet > limit) {
            overrun_.push_back(peer);
            return 1;
        }
        sends = true;
        data += carried;
    }
    if (sends && (senders_.empty() || senders_.back() != peer)) senders_.push_back(peer);
    return 0;
}

// Peers that sent a packet beyond its limit, or have more than their share waiting in ENet, are
// the core's to close (it knows whether they said hello).
void EnetServiceHost::closeOverruns() {
    for (ENetPeer* peer : senders_)
        if (peer->totalWaitingData >= limits_.waitingBytes) overrun_.push_back(peer);
    senders_.clear();
    for (ENetPeer* peer : overrun_) {
        protocol::PeerId id = idOf(peer);
        if (id == 0 || !find(id)) continue;  // already closed
        handler_->onPeerOverrun(id);
        if (find(id)) disconnect(id, protocol::CloseCause::Kicked);  // the core did not
    }
    overrun_.clear();
}

void EnetServiceHost::run() {
    tServiceHost = this;
    ENetEvent event;
    double lastReport = -1;
    while (!stopping_) {
        double passStart = steadySeconds();
        // With no event to fill, ENet takes in everything waiting and queues the events; asked
        // for an event, it would stop at the first one and walk every peer slot again for the
        // next.
        enet_host_service(host_, nullptr, 0);
        int rc = enet_host_check_events(host_, &event);
        handleEvents(rc, &event);
        closeOverruns();
        {
            std::lock_guard lock(postMutex_);
            running_.swap(posted_);
        }
        for (auto& fn : running_) fn();
        running_.clear();
        handler_->onTick(now());
        enet_host_flush(host_);
        if (connectsThisPass_) fitSlotWindow();
        connectsThisPass_ = false;
        if (passStart - lastReport >= kReportSeconds) {
            lastReport = passStart;
            fitSlotWindow();
            dropSilentPeers();
            if (afterTick_) afterTick_();
            timespec cpu{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &cpu);
            cpuSeconds_ = static_cast<double>(cpu.tv_sec) + static_cast<double>(cpu.tv_nsec) * 1e-9;
            datagramsSent_ = host_->totalSentPackets;
        }
        // A busy host starts its next pass at once, taking in whatever arrived meanwhile (one pass
        // costs about one walk of the slots in use, and the datagrams of that time are its
        // batch); an idle one waits for the socket (up to 10 ms: ENet's own timers are coarser).
        // Either way a datagram waits for no sleep.
        if (rc <= 0) {
            enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(host_->socket, &wait, kIdleWaitMs);
        }
    }
    if (onStop_) onStop_();
    // Give the closing datagrams a moment to leave and be acknowledged.
    auto until = steadySeconds() + 0.2;
    while (steadySeconds() < until && enet_host_service(host_, &event, 10) >= 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    enet_host_flush(host_);
}

void EnetServiceHost::handleEvents(int rc, void* raw) {
    auto* event = static_cast<ENetEvent*>(raw);
    for (int n = 0; rc > 0 && n < kMaxEventsPerPass; ++n) {
        switch (event->type) {
            case ENET_EVENT_TYPE_CONNECT: {
                protocol::PeerId id = nextIdFor(event->peer);
                event->peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
                enet_peer_timeout(event->peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
                connectsThisPass_ = true;
                handler_->onPeerConnected(id);
                break;
            }
            case ENET_EVENT_TYPE_RECEIVE: {
                protocol::PeerId id = idOf(event->peer);
                std::uint8_t channel = event->channelID;
                if (id != 0 && channel < protocol::kChannelCount)
                    handler_->onPeerData(id, static_cast<protocol::Channel>(channel),
                                         {event->packet->data, event->packet->dataLength});
                enet_packet_destroy(event->packet);
                break;
            }
            case ENET_EVENT_TYPE_DISCONNECT: {
                protocol::PeerId id = idOf(event->peer);
                event->peer->data = nullptr;
                if (id != 0) handler_->onPeerDisconnected(id);
                break;
            }
            case ENET_EVENT_TYPE_NONE:
                break;
        }
        rc = enet_host_check_events(host_, event);
    }
}

// A peer's id is its slot in the low bits and a count of connects above them: finding the peer
// of an id is one look at its slot, and an id is not given again until the count wraps.
protocol::PeerId EnetServiceHost::nextIdFor(ENetPeer* peer) {
    if (++connects_ >= (1u << kConnectBits)) connects_ = 1;
    return (connects_ << kSlotBits) | static_cast<protocol::PeerId>(peer - host_->peers);
}

ENetPeer* EnetServiceHost::find(protocol::PeerId id) const {
    std::size_t slot = id & ((1u << kSlotBits) - 1);
    if (id == 0 || slot >= slotCapacity_) return nullptr;
    ENetPeer* peer = &host_->peers[slot];
    return idOf(peer) == id ? peer : nullptr;
}

void EnetServiceHost::send(protocol::PeerId id, protocol::Channel channel,
                           std::span<const std::uint8_t> bytes) {
    ENetPeer* peer = find(id);
    if (!peer) return;
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(), channel == protocol::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) < 0) enet_packet_destroy(packet);
}

void EnetServiceHost::sendMany(std::span<const protocol::PeerId> ids, protocol::Channel channel,
                               std::span<const std::uint8_t> bytes) {
    ENetPacket* packet = enet_packet_create(
        bytes.data(), bytes.size(), channel == protocol::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
    for (protocol::PeerId id : ids) {
        if (ENetPeer* peer = find(id)) enet_peer_send(peer, static_cast<enet_uint8>(channel), packet);
    }
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

// ENet's own timeout only looks when it resends, at doubling intervals, so a short limit is
// kept here: inspect() notes every datagram of a limited peer (a live ENet peer sends one at
// least every ping interval, 0.5 s, if only to answer a ping).
void EnetServiceHost::setSilenceLimit(protocol::PeerId id, double seconds) {
    if (seconds <= 0 || !find(id)) {
        silenced_.erase(id);
        return;
    }
    silenced_.try_emplace(id, Silence{seconds, now()}).first->second.limit = seconds;
}

// A limited peer silent for longer is dropped as ENet drops a peer that times out (value 0).
// The core hears of each after the scan: what it does then may change the limits.
void EnetServiceHost::dropSilentPeers() {
    double at = now();
    std::vector<protocol::PeerId> silent;
    std::erase_if(silenced_, [&](const auto& entry) {
        auto& [id, silence] = entry;
        if (!find(id)) return true;
        if (at - silence.lastHeard <= silence.limit) return false;
        silent.push_back(id);
        return true;
    });
    for (protocol::PeerId id : silent) {
        ENetPeer* peer = find(id);
        if (!peer) continue;
        peer->data = nullptr;
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(protocol::CloseCause::None));
        dv::log::info("relay", "peer {}: silent for longer than its limit, dropped", id);
        handler_->onPeerDisconnected(id);
    }
}

void EnetServiceHost::disconnect(protocol::PeerId id, protocol::CloseCause cause) {
    ENetPeer* peer = find(id);
    if (!peer) return;
    peer->data = nullptr;  // later events of this peer are not the core's business
    enet_peer_disconnect_later(peer, static_cast<enet_uint32>(cause));
}

}  // namespace dv::server::relay
