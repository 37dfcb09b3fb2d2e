/*
 * Simulates connections between clients and services with a single queue of packets ordered by
 * arrival time. Sending computes a due time and queues a packet; step moves the clock, takes out
 * what is due and hands it to deliver, which calls the service's handler or fills the client's
 * inbox for the next poll. Both ends and the packets in flight share one Conn, whose flags decide
 * whether an arriving packet still counts. Nothing arrives without a step, except the effect of
 * cut, which is immediate.
 */
#include "protocol/sim_network.h"

#include <algorithm>
#include <cassert>
#include <deque>
#include <map>
#include <queue>
#include <random>
#include <vector>

namespace dv::protocol {

namespace {

struct Conn;

struct Server final : PeerLink {
    // A plain pointer is enough because the Impl owns its servers.
    SimNetwork::Impl* net = nullptr;
    std::string address;
    // Null until attach; packets are still processed then, just without callbacks.
    PeerHandler* handler = nullptr;
    std::map<PeerId, std::shared_ptr<Conn>> conns;

    void send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) override;
    void disconnect(PeerId peer, CloseCause cause) override;
};

// One connection. Either side may close it; datagrams to a closed side are dropped.
struct Conn {
    PeerId id = 0;
    // Stays null when nobody listens at the address; packets towards the service are then dropped.
    Server* server = nullptr;
    bool serverOpen = false;             // the service knows this peer
    bool clientOpen = true;              // the client still wants events
    bool connected = false;              // the client heard Connected
    // The latest arrival time given to a reliable or control packet in each direction; later ones
    // are never scheduled before it.
    double lastReliableDue[2] = {0, 0};  // [0] to the server, [1] to the client
    // Numbering starts at 1, so a delivered value of 0 means nothing has arrived yet.
    std::uint32_t streamSent[2] = {0, 0};
    std::uint32_t streamDelivered[2] = {0, 0};
    std::deque<TransportEvent> inbox;
};

enum class PacketKind { Connect, Data, Disconnect };

struct Packet {
    double due = 0;
    std::uint64_t seq = 0;
    // Shared ownership keeps the connection alive for packets that arrive after the client object
    // is gone.
    std::shared_ptr<Conn> conn;
    bool toServer = true;
    PacketKind kind = PacketKind::Data;
    Channel channel = Channel::Reliable;
    std::vector<std::uint8_t> bytes;
    std::uint32_t closeValue = 0;
    std::uint32_t streamSeq = 0;
};

// priority_queue puts the greatest element on top, so comparing by "later" brings out the
// earliest. Equal times fall back to the sending order, which keeps reliable packets with the same
// due time in sequence.
struct Later {
    bool operator()(const Packet& a, const Packet& b) const {
        return a.due != b.due ? a.due > b.due : a.seq > b.seq;
    }
};

}  // namespace

struct SimNetwork::Impl {
    std::mt19937_64 rng;
    LinkConditions cond;
    double now = 0;
    std::uint64_t seq = 0;
    PeerId nextPeer = 1;
    std::map<std::string, std::unique_ptr<Server>> servers;
    std::priority_queue<Packet, std::vector<Packet>, Later> queue;

    double uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng); }
    double delay() { return cond.latency + (cond.jitter > 0 ? uniform() * cond.jitter : 0.0); }

    void push(Packet p) {
        p.seq = seq++;
        queue.push(std::move(p));
    }

    // Schedules a datagram with the channel's delivery rules.
    void sendData(const std::shared_ptr<Conn>& c, bool toServer, Channel ch,
                  std::span<const std::uint8_t> bytes) {
        int dir = toServer ? 0 : 1;
        Packet p;
        p.conn = c;
        p.toServer = toServer;
        p.channel = ch;
        p.bytes.assign(bytes.begin(), bytes.end());
        if (ch == Channel::Reliable) {
            double due = now + delay();
            // Each loss adds one retransmission delay: with latency 0.005, no jitter and two
            // losses at 0.05 each, the packet is due after 0.105 s. The cap of 10 ends the loop
            // even when loss is 1.
            for (int i = 0; i < 10 && cond.loss > 0 && uniform() < cond.loss; ++i)
                due += cond.retransmitDelay;
            // A packet sent after a delayed one waits for it: computed 0.012 after an earlier
            // 0.105 becomes 0.105, and seq then keeps the order.
            due = std::max(due, c->lastReliableDue[dir]);
            c->lastReliableDue[dir] = due;
            p.due = due;
            push(std::move(p));
            return;
        }
        // Numbered before the loss draw, so a lost datagram leaves a gap; the receiver accepts
        // gaps because it asks only for a higher number.
        p.streamSeq = ++c->streamSent[dir];
        if (cond.loss > 0 && uniform() < cond.loss) return;
        // Both copies carry the same streamSeq but draw their own delay. With sequencedStreams on,
        // whichever comes second is dropped on arrival.
        bool twice = cond.duplicate > 0 && uniform() < cond.duplicate;
        p.due = now + delay();
        if (twice) {
            Packet copy = p;
            copy.due = now + delay();
            push(std::move(copy));
        }
        push(std::move(p));
    }

    // Control datagrams travel behind the reliable data already sent that way.
    void sendControl(const std::shared_ptr<Conn>& c, bool toServer, PacketKind kind, std::uint32_t value,
                     double extraDelay = 0) {
        int dir = toServer ? 0 : 1;
        Packet p;
        p.conn = c;
        p.toServer = toServer;
        p.kind = kind;
        p.closeValue = value;
        // Control packets take neither jitter nor loss. Raising lastReliableDue also stops later
        // reliable data from overtaking them.
        p.due = std::max(now + cond.latency + extraDelay, c->lastReliableDue[dir]);
        c->lastReliableDue[dir] = p.due;
        push(std::move(p));
    }

    void deliver(Packet& p) {
        Conn& c = *p.conn;
        if (p.toServer) {
            Server* s = c.server;
            if (!s) return;
            if (p.kind == PacketKind::Connect) {
                // The client was destroyed or cut before its request arrived, so the service never
                // hears of it.
                if (!c.clientOpen) return;
                c.serverOpen = true;
                s->conns[c.id] = p.conn;
                if (s->handler) s->handler->onPeerConnected(c.id);
                sendControl(p.conn, false, PacketKind::Connect, 0);
                return;
            }
            if (!c.serverOpen) return;
            if (p.kind == PacketKind::Disconnect) {
                c.serverOpen = false;
                // The peer is removed before the callback, so a send to it from inside the handler
                // does nothing. The packet's own pointer keeps c valid after the erase.
                s->conns.erase(c.id);
                if (s->handler) s->handler->onPeerDisconnected(c.id);
                return;
            }
            if (p.channel == Channel::Stream && !acceptStream(c, 0, p.streamSeq)) return;
            if (s->handler) s->handler->onPeerData(c.id, p.channel, p.bytes);
            return;
        }
        if (!c.clientOpen) return;
        TransportEvent e;
        switch (p.kind) {
            case PacketKind::Connect:
                c.connected = true;
                e.kind = TransportEvent::Kind::Connected;
                break;
            case PacketKind::Disconnect:
                // Closing here makes Disconnected the last event this connection can put in the
                // inbox.
                c.clientOpen = false;
                e.kind = TransportEvent::Kind::Disconnected;
                e.closeValue = p.closeValue;
                break;
            case PacketKind::Data:
                // Also drops data that arrives after the client called disconnect(), which clears
                // connected.
                if (!c.connected) return;
                if (p.channel == Channel::Stream && !acceptStream(c, 1, p.streamSeq)) return;
                e.kind = TransportEvent::Kind::Data;
                e.channel = p.channel;
                e.bytes = std::move(p.bytes);
                break;
        }
        c.inbox.push_back(std::move(e));
    }

    // Arrivals 1, 3, 2 deliver 1 and 3 and drop 2. With sequencing off all are accepted, yet the
    // highest number is still tracked, so the option can be switched on midway.
    bool acceptStream(Conn& c, int dir, std::uint32_t streamSeq) {
        if (cond.sequencedStreams && streamSeq <= c.streamDelivered[dir]) return false;
        c.streamDelivered[dir] = std::max(c.streamDelivered[dir], streamSeq);
        return true;
    }
};

namespace {

void Server::send(PeerId peer, Channel channel, std::span<const std::uint8_t> bytes) {
    auto it = conns.find(peer);
    if (it == conns.end() || !it->second->serverOpen) return;
    net->sendData(it->second, false, channel, bytes);
}

void Server::disconnect(PeerId peer, CloseCause cause) {
    auto it = conns.find(peer);
    if (it == conns.end()) return;
    // Takes a share before the erase, because the map's own reference goes away with the entry.
    auto c = it->second;
    conns.erase(it);
    c->serverOpen = false;
    net->sendControl(c, false, PacketKind::Disconnect, static_cast<std::uint32_t>(cause));
}

// Holds the network weakly, so a client can outlive it: connecting then fails, sending does
// nothing, and poll still hands out events already in the inbox.
class SimClient final : public ClientTransport {
  public:
    explicit SimClient(std::weak_ptr<SimNetwork::Impl> net) : net_(std::move(net)) {}
    ~SimClient() override {
        auto net = net_.lock();
        if (net && conn_ && conn_->clientOpen) {
            // Set before sending, so a Connect still on its way is refused and anything coming
            // back is ignored.
            conn_->clientOpen = false;
            net->sendControl(conn_, true, PacketKind::Disconnect, 0);
        }
    }

    bool connect(std::string_view address) override {
        auto net = net_.lock();
        // A client object makes one connection in its life; a second connect returns false, even
        // after a close.
        if (!net || conn_) return false;
        conn_ = std::make_shared<Conn>();
        conn_->id = net->nextPeer++;
        auto it = net->servers.find(std::string(address));
        // The failure comes as an event, not as a return value: with the default latency,
        // Disconnected is due after 2 * 0.005 = 0.01 s.
        if (it == net->servers.end()) {
            // Nobody listens there: the attempt times out.
            net->sendControl(conn_, false, PacketKind::Disconnect, 0, net->cond.latency);
            return true;
        }
        conn_->server = it->second.get();
        net->sendControl(conn_, true, PacketKind::Connect, 0);
        return true;
    }

    void send(Channel channel, std::span<const std::uint8_t> bytes) override {
        auto net = net_.lock();
        if (!net || !conn_ || !conn_->clientOpen || !conn_->connected) return;
        net->sendData(conn_, true, channel, bytes);
    }

    void disconnect() override {
        auto net = net_.lock();
        // clientOpen stays true here, since deliver would otherwise drop the closing event the
        // client waits for.
        if (!net || !conn_ || !conn_->clientOpen) return;
        conn_->connected = false;  // nothing more goes out, and data still coming is dropped
        net->sendControl(conn_, true, PacketKind::Disconnect, 0);
        // The client hears its own close once the service had the chance to see it.
        net->sendControl(conn_, false, PacketKind::Disconnect,
                         static_cast<std::uint32_t>(CloseCause::ClientRequest), net->cond.latency);
    }

    void poll(std::vector<TransportEvent>& out) override {
        if (!conn_) return;
        while (!conn_->inbox.empty()) {
            out.push_back(std::move(conn_->inbox.front()));
            conn_->inbox.pop_front();
        }
    }

    const std::shared_ptr<Conn>& conn() const { return conn_; }

    double roundTripSeconds() const override {
        auto net = net_.lock();
        // Jitter averages half its range each way, so both ways together add it once: latency
        // 0.005 and jitter 0.004 give 0.014.
        return net ? 2 * net->cond.latency + net->cond.jitter : 0;
    }

  private:
    std::weak_ptr<SimNetwork::Impl> net_;
    std::shared_ptr<Conn> conn_;
};

}  // namespace

SimNetwork::SimNetwork(std::uint64_t seed, LinkConditions conditions) : impl_(std::make_shared<Impl>()) {
    impl_->rng.seed(seed);
    impl_->cond = conditions;
}

SimNetwork::~SimNetwork() = default;

void SimNetwork::setConditions(const LinkConditions& conditions) {
    impl_->cond = conditions;
}
const LinkConditions& SimNetwork::conditions() const {
    return impl_->cond;
}

// Repeated calls for an address return the same Server, and the reference stays put because the
// map holds it by pointer.
PeerLink& SimNetwork::listen(const std::string& address) {
    auto& slot = impl_->servers[address];
    if (!slot) {
        slot = std::make_unique<Server>();
        slot->net = impl_.get();
        slot->address = address;
    }
    return *slot;
}

void SimNetwork::attach(const std::string& address, PeerHandler& handler) {
    listen(address);
    // The handler is not owned and must stay alive while the network is stepped; attaching again
    // replaces it.
    impl_->servers[address]->handler = &handler;
}

std::unique_ptr<ClientTransport> SimNetwork::openClient() {
    return std::make_unique<SimClient>(impl_);
}

void SimNetwork::step(double seconds) {
    impl_->now += seconds < 0 ? 0 : seconds;
    // The small tolerance absorbs rounding when many steps add up to a due time. Replies are timed
    // from the end of the step: after step(1.0) with latency 0.005, a Connect is answered for
    // 1.005, so the client needs a further step to hear it.
    while (!impl_->queue.empty() && impl_->queue.top().due <= impl_->now + 1e-12) {
        // Copied and popped before delivery, because handlers may push new packets and so
        // rearrange the queue.
        Packet p = impl_->queue.top();
        impl_->queue.pop();
        impl_->deliver(p);
    }
    for (auto& [address, server] : impl_->servers)
        if (server->handler) server->handler->onTick(impl_->now);
}

double SimNetwork::now() const {
    return impl_->now;
}

bool SimNetwork::cut(const ClientTransport& client) {
    auto* sim = dynamic_cast<const SimClient*>(&client);
    if (!sim || !sim->conn()) return false;
    auto c = sim->conn();
    if (!c->clientOpen) return false;
    // With both flags cleared, packets still in flight in either direction are dropped when they
    // come due. Events already in the inbox stay ahead of the Disconnected added here.
    c->clientOpen = false;
    TransportEvent e;
    e.kind = TransportEvent::Kind::Disconnected;
    c->inbox.push_back(std::move(e));
    // A service that has not yet accepted the peer gets no callback.
    if (c->serverOpen && c->server) {
        c->serverOpen = false;
        c->server->conns.erase(c->id);
        if (c->server->handler) c->server->handler->onPeerDisconnected(c->id);
    }
    return true;
}

std::size_t SimNetwork::inFlight() const {
    // Includes packets that deliver will drop, but not events waiting in an inbox.
    return impl_->queue.size();
}

}  // namespace dv::protocol
