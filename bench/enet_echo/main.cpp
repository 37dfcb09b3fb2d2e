// Bare ENet on loopback, the floor and the ceiling the relay is measured against: a host loop of
// the relay's shape (take in all that waits, answer, flush; wait for the socket when idle) with
// no relay logic behind it.
//
//   enet_echo --mode echo [--seconds S]
//       one client, a reliable message of a relayed call's size ten times a second, echoed back:
//       the round trip's p50 and p99.
//   enet_echo --mode forward --rooms R [--rate HZ] [--seconds S] [--client-threads N]
//       the relay's traffic without the relay: rooms of 3, every client streams at HZ on the
//       unreliable channel (a relayed stream's size) and makes a reliable call each second (a
//       relayed call's size); the forwarder passes each stream to the other two and each call
//       to all three, one packet shared by its receivers. Deliveries per second, the
//       forwarder's CPU (per delivery too), datagrams per delivery, the calls' round trip.
// Prints a summary, then one JSON line.
#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "../load_tally.h"
#include "protocol/message.h"
#include "protocol/relay_messages.h"
#include "protocol/stream_values.h"

namespace {

using dv::bench::Clock;
using dv::bench::LoadTally;
using dv::bench::percentile;
using dv::bench::secondsSince;
namespace wire = dv::protocol::relay;

// mode has no usable default and must be given. clientThreads of 0 lets main() choose by the
// number of clients.
struct Options {
    std::string mode;
    int rooms = 100;
    double rate = 10;
    double seconds = 10;
    int clientThreads = 0;
};

// Counts the calling thread's CPU time alone, so the forwarder has to call it from its own thread;
// called from main() it would measure main().
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// What the relay sends a room's members, so the bare traffic has its sizes.
std::size_t relayedCallBytes() {
    // Encodes a sample event with the real protocol code and takes its length, so the size follows
    // the wire format if that changes. The values inside are never read here.
    return dv::protocol::encode(wire::RpcEvent{1, 5, "Ping", {wire::RpcArg{0}, wire::RpcArg{0}}}).size();
}
std::size_t relayedStreamBytes() {
    // One object's segment with two values of three floats each.
    std::vector<wire::StreamSegment> seg{{wire::StreamValue{std::array<float, 3>{2.75f, 0.07f, 1.0f}},
                                          wire::StreamValue{std::array<float, 3>{0, 0, 7.0f}}}};
    return dv::protocol::encode(wire::StreamEvent{1, 1, {{1001, wire::encodeSegments(seg)}}}).size();
}

// Calls carry their sender and sequence number in their first 8 bytes.
struct CallStamp {
    // Copied to and from packets as raw memory in the machine's own byte order, which is enough
    // because both ends run in this process. The payload must be at least these 8 bytes long.
    std::int32_t sender;
    std::int32_t seq;
};

// The forwarder (or echo server): the relay's host loop with the room logic taken out.
class Forwarder {
  public:
    // Binds to loopback on port 0, so the system picks a free port that port() then reports. If
    // the host cannot be created, no thread starts and ok() is false. The thread is started in the
    // body, when all members, including those declared after it, are initialised.
    Forwarder(bool echo, std::size_t peers) : echo_(echo) {
        ENetAddress addr{};
        enet_address_set_host_ip(&addr, "127.0.0.1");
        addr.port = 0;
        host_ = dv::bench::createLoadHost(&addr, peers);
        if (!host_) return;
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: run() uses host_ until it sees stop_, so the thread is joined before the
    // host is destroyed.
    ~Forwarder() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        if (host_) enet_host_destroy(host_);
    }
    bool ok() const { return host_ != nullptr; }
    enet_uint16 port() const { return host_->address.port; }
    // The value the forwarder thread last stored, up to one loop pass old.
    double cpuSeconds() const { return cpu_.load(); }

  private:
    void run() {
        ENetEvent ev;
        while (!stop_) {
            // With no event to fill in and no wait, this takes in what has arrived and leaves the
            // events queued for the inner loop. That loop drains them all before one flush, so
            // answers to the same peer can share a datagram.
            enet_host_service(host_, nullptr, 0);
            int handled = 0;
            while (enet_host_check_events(host_, &ev) > 0) {
                ++handled;
                if (ev.type == ENET_EVENT_TYPE_CONNECT) {
                    join(ev.peer, ev.data);
                } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                    handle(ev.peer, ev.channelID, ev.packet);
                    // A received packet belongs to the receiver. handle() sends copies of the
                    // data, so the original can go here.
                    enet_packet_destroy(ev.packet);
                }
            }
            enet_host_flush(host_);
            cpu_ = threadCpuSeconds();
            // Sleeps on the socket only after a pass that found nothing, so a busy forwarder never
            // waits. The limit of 10 ms also bounds how long a stop goes unnoticed.
            if (handled == 0) {
                enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
                enet_socket_wait(host_->socket, &wait, 10);
            }
        }
    }
    // A client's connect names its index; its room is index / 3.
    void join(ENetPeer* peer, enet_uint32 index) {
        if (echo_) return;
        // Index 7 lands in room 2, slot 1. A new room starts with null slots, and map entries do
        // not move as others are added, so the pointer kept in peer->data stays valid.
        auto& room = rooms_[static_cast<int>(index / 3)];
        room[index % 3] = peer;
        peer->data = &room;
    }
    void handle(ENetPeer* from, enet_uint8 channel, ENetPacket* in) {
        if (echo_) {
            // The answer keeps the channel and the flags, so a reliable message comes back
            // reliable.
            enet_peer_send(from, channel, enet_packet_create(in->data, in->dataLength, in->flags));
            return;
        }
        if (!from->data) return;  // not in a room
        auto& room = *static_cast<std::array<ENetPeer*, 3>*>(from->data);
        ENetPacket* out = enet_packet_create(in->data, in->dataLength, in->flags & ENET_PACKET_FLAG_RELIABLE);
        // Channel 0 carries calls, which go back to the sender too; that returning copy is what
        // the round trip is measured on. Streams skip their sender. Slots not yet joined are null
        // and passed over.
        for (ENetPeer* member : room)
            if (member && (channel == 0 || member != from)) enet_peer_send(member, channel, out);
        // Each successful send adds a reference, and ENet frees the packet when the last one is
        // done with. If no send took it, for instance a stream in a room with one member, it still
        // belongs to this function.
        if (out->referenceCount == 0) enet_packet_destroy(out);
    }

    bool echo_;
    ENetHost* host_ = nullptr;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<double> cpu_{0};
    // Touched only by the forwarder's thread, so it needs no lock.
    std::map<int, std::array<ENetPeer*, 3>> rooms_;
};

// How main() steers the client threads. Clients raise ready; main() sets the flags. sending and
// measuring are separate so that messages still under way when sending stops are counted.
// measureStart is a plain value, so main() writes it before setting the atomic flags.
struct Shared {
    std::atomic<int> ready{0};
    std::atomic<bool> measuring{false};
    std::atomic<bool> sending{false};
    std::atomic<bool> stop{false};
    Clock::time_point measureStart;
};

// A simulated client, used by one thread. sentAt holds the calls whose own copy has not come back
// yet, keyed by sequence number.
struct Client {
    int index = 0;
    ENetPeer* peer = nullptr;
    bool ready = false;
    int seq = 0;
    Clock::time_point nextStream{}, nextCall{};
    std::map<int, Clock::time_point> sentAt;
};

// One thread's clients on one client host, as relay_load drives its clients.
void clientThread(std::vector<Client> clients, enet_uint16 port, const Options& opt, Shared& shared, LoadTally& tally,
                  int threadsTotal) {
    // clients.size() peers suffice, one connection for each client. The vector must not grow from
    // here on, because each peer's data points at its element.
    ENetHost* host = dv::bench::createLoadHost(nullptr, clients.size());
    if (!host) return;
    ENetAddress addr{};
    enet_address_set_host_ip(&addr, "127.0.0.1");
    addr.port = port;
    std::vector<std::uint8_t> call(relayedCallBytes()), stream(relayedStreamBytes());
    bool echo = opt.mode == "echo";
    auto rampStart = Clock::now();
    std::size_t started = 0;
    dv::bench::MeasuredWindow window;
    ENetEvent ev;
    while (!shared.stop) {
        // Spreads the connects to about a thousand a second over all threads. With 4 threads, 0.1
        // s after the start each thread may have begun 100 / 4 + 1 = 26.
        auto due = static_cast<std::size_t>(secondsSince(rampStart) * 1000 / threadsTotal) + 1;
        for (; started < clients.size() && started < due; ++started) {
            // Two channels: 0 for calls, 1 for streams. The index travels with the connect request
            // and is how the forwarder finds the client's room and slot.
            clients[started].peer =
                enet_host_connect(host, &addr, 2, static_cast<enet_uint32>(clients[started].index));
            if (clients[started].peer) clients[started].peer->data = &clients[started];
        }
        enet_host_service(host, nullptr, 0);
        int events = 0;
        while (enet_host_check_events(host, &ev) > 0) {
            ++events;
            auto* c = ev.peer ? static_cast<Client*>(ev.peer->data) : nullptr;
            if (ev.type == ENET_EVENT_TYPE_CONNECT && c) {
                c->ready = true;
                ++shared.ready;
            } else if (ev.type == ENET_EVENT_TYPE_RECEIVE) {
                // Calls and streams both count as deliveries, but only inside the measured window.
                // Receipts of calls below are counted at any time, so a late one is not taken for
                // a loss.
                if (c && shared.measuring) ++tally.delivered;
                if (c && ev.channelID == 0 && ev.packet->dataLength >= sizeof(CallStamp)) {
                    CallStamp stamp;
                    std::memcpy(&stamp, ev.packet->data, sizeof stamp);
                    if (stamp.seq >= 0) ++tally.receipts;
                    // In a room all three members receive the call, but only the sender knows when
                    // it left. Send and arrival are timed by the same clock in the same thread.
                    // Erasing the entry keeps one call from giving two samples.
                    if (stamp.sender == c->index)
                        if (auto it = c->sentAt.find(stamp.seq); it != c->sentAt.end()) {
                            tally.latencyUs.push_back(
                                std::chrono::duration<double, std::micro>(Clock::now() - it->second).count());
                            c->sentAt.erase(it);
                        }
                }
                enet_packet_destroy(ev.packet);
            }
        }
        // Waits at most 1 ms when idle, so a send that falls due is not held up for long.
        if (events == 0) {
            enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(host->socket, &wait, 1);
        }
        if (window.update(host, shared.measuring, tally))
            for (auto& c : clients) {
                // Spreads first sends so that clients do not fire together: streams over 100 ms,
                // calls over a second. Client 13 starts its stream at 102947 % 100000 = 2947
                // microseconds. At the limit of 12000 clients the larger product is about 1.26
                // billion, still within an int.
                c.nextStream = shared.measureStart + std::chrono::microseconds(c.index * 7919 % 100000);
                c.nextCall = shared.measureStart + std::chrono::microseconds(c.index * 104729 % 1000000);
            }
        auto now = Clock::now();
        auto callInterval = echo ? std::chrono::milliseconds(100) : std::chrono::milliseconds(1000);
        auto streamInterval = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / opt.rate));
        for (auto& c : clients) {
            if (!c.ready || !shared.sending) continue;
            if (!echo && now >= c.nextStream) {
                // A client that has fallen behind sends one stream and drops the rest of its
                // backlog, instead of bursting. Calls below keep their fixed schedule, so missed
                // ones are made up, one each pass.
                c.nextStream = std::max(c.nextStream + streamInterval, now);
                enet_peer_send(c.peer, 1, enet_packet_create(stream.data(), stream.size(), 0));
            }
            if (now >= c.nextCall) {
                c.nextCall += callInterval;
                CallStamp stamp{c.index, c.seq++};
                // The buffer is reused for every call; enet_packet_create copies it, so the next
                // stamp cannot alter a packet still waiting to go out.
                std::memcpy(call.data(), &stamp, sizeof stamp);
                c.sentAt[stamp.seq] = now;
                enet_peer_send(c.peer, 0, enet_packet_create(call.data(), call.size(), ENET_PACKET_FLAG_RELIABLE));
                ++tally.callsSent;
                // A call is due back once from the echo server, or at all three members of a room,
                // which presumes the room is full.
                tally.receiptsDue += echo ? 1 : 3;
            }
        }
        enet_host_flush(host);
    }
    for (auto& c : clients)
        if (c.peer) enet_peer_disconnect_now(c.peer, 0);
    enet_host_flush(host);
    enet_host_destroy(host);
}

// Every option takes a value; an unknown one or a missing value fails. Text that is not a number
// reads as 0, which the range checks refuse for rooms, rate and seconds.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (i + 1 >= argc) return false;
        std::string v = argv[++i];
        if (a == "--mode")
            o.mode = v;
        else if (a == "--rooms")
            o.rooms = std::atoi(v.c_str());
        else if (a == "--rate")
            o.rate = std::atof(v.c_str());
        else if (a == "--seconds")
            o.seconds = std::atof(v.c_str());
        else if (a == "--client-threads")
            o.clientThreads = std::atoi(v.c_str());
        else
            return false;
    }
    return (o.mode == "echo" || o.mode == "forward") && o.rooms > 0 && o.rooms <= 4000 && o.rate > 0 &&
           o.rate <= 100 && o.seconds > 0 && o.seconds <= 600 && o.clientThreads >= 0 && o.clientThreads <= 16;
}

}  // namespace

// Runs both ends in one process: the forwarder on its own thread and the clients on a pool. After
// all clients have joined, it opens the measured window, lets late messages drain, stops the pool
// and only then adds up the tallies. The exit code is 2 for bad options, and 1 when the host fails
// or the count of lost reliable messages is not zero.
int main(int argc, char** argv) {
    Options opt;
    if (!parseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: enet_echo --mode echo [--seconds S]\n"
                     "       enet_echo --mode forward [--rooms R (<=4000)] [--rate HZ] [--seconds S] "
                     "[--client-threads N]\n");
        return 2;
    }
    enet_initialize();
    bool echo = opt.mode == "echo";
    int clientCount = echo ? 1 : opt.rooms * 3;
    Forwarder forwarder(echo, static_cast<std::size_t>(clientCount) + 100);
    if (!forwarder.ok()) {
        std::fprintf(stderr, "cannot create the forwarder's host\n");
        return 1;
    }
    // About one thread for 300 clients, between 1 and 8: 100 rooms get 1 thread, 300 rooms 3, and
    // 1000 rooms are held to 8.
    int threads = echo ? 1 : opt.clientThreads > 0 ? opt.clientThreads : std::clamp(clientCount / 300, 1, 8);
    std::vector<std::vector<Client>> perThread(threads);
    for (int i = 0; i < clientCount; ++i) {
        Client c;
        c.index = i;
        // Dividing by 3 first keeps a room's members on one thread: with 4 threads, clients 12, 13
        // and 14 form room 4 and all go to thread 0.
        perThread[(i / 3) % threads].push_back(std::move(c));
    }
    Shared shared;
    std::vector<LoadTally> tallies(threads);
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(clientThread, perThread[t], forwarder.port(), std::cref(opt), std::ref(shared),
                          std::ref(tallies[t]), threads);
    auto joinStart = Clock::now();
    // Gives up waiting after 60 s and goes on with the clients that did join.
    while (shared.ready < clientCount && secondsSince(joinStart) < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the forwarder has every room

    // Taken after the joins, so the difference to cpu1 leaves out the work of connecting.
    double cpu0 = forwarder.cpuSeconds();
    shared.measureStart = Clock::now() + std::chrono::milliseconds(100);
    std::this_thread::sleep_until(shared.measureStart);
    shared.sending = true;
    shared.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(opt.seconds));
    shared.sending = false;
    double measured = secondsSince(shared.measureStart);
    double cpu1 = forwarder.cpuSeconds();
    // Deliveries still under way count for 200 ms more. The further 500 ms after measuring ends
    // lets outstanding calls come back before the clients disconnect.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shared.measuring = false;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    shared.stop = true;
    for (auto& t : pool) t.join();

    LoadTally total;
    for (auto& t : tallies) total.add(t);
    double p50 = percentile(total.latencyUs, 0.5), p99 = percentile(total.latencyUs, 0.99);
    double perSecond = static_cast<double>(total.delivered) / measured;
    double cpuPercent = (cpu1 - cpu0) / measured * 100;
    long long lost = total.lost();
    double perDelivery = total.delivered ? static_cast<double>(total.datagramsIn) / static_cast<double>(total.delivered) : 0;
    std::printf("bare ENet %s, %d clients%s, %.0f s, calls of %zu bytes, streams of %zu bytes\n", opt.mode.c_str(),
                clientCount, echo ? "" : (" in rooms of 3 at " + std::to_string(static_cast<int>(opt.rate)) + " Hz").c_str(),
                opt.seconds, relayedCallBytes(), relayedStreamBytes());
    std::printf("round trip: p50 %.0f us, p99 %.0f us (%zu samples), %lld reliable lost\n", p50, p99,
                total.latencyUs.size(), lost);
    // A percentage times 1e4 is microseconds of CPU per second, so 20% at 50000 messages a second
    // is 200000 / 50000 = 4 us each. With nothing delivered it prints 0.
    std::printf("delivered: %.0f messages/s, %.2f datagrams each; forwarder CPU %.1f%% of a core, %.2f us per delivery\n",
                perSecond, perDelivery, cpuPercent, perSecond > 0 ? cpuPercent * 1e4 / perSecond : 0.0);
    nlohmann::json out{{"mode", opt.mode},
                       {"rooms", echo ? 0 : opt.rooms},
                       {"rate_hz", opt.rate},
                       {"seconds", opt.seconds},
                       {"clients", clientCount},
                       {"round_trip_p50_us", std::round(p50)},
                       {"round_trip_p99_us", std::round(p99)},
                       {"lost_reliable", lost},
                       {"delivered_per_s", std::round(perSecond)},
                       {"server_cpu_percent", std::round(cpuPercent * 10) / 10},
                       {"cpu_us_per_delivery", perSecond > 0 ? std::round(cpuPercent * 1e4 / perSecond * 100) / 100 : 0.0},
                       {"datagrams_per_delivery", std::round(perDelivery * 1000) / 1000}};
    std::printf("%s\n", out.dump().c_str());
    return lost == 0 ? 0 : 1;
}
