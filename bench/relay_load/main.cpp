// Load on the relay: R rooms of 3 clients over UDP on loopback. Every client streams one view at
// HZ on the unreliable channel and sends a reliable "via server" call every second; the call
// comes back to its sender, which times it. Prints a summary, then one JSON line with
// delivered_per_s, lost_reliable (must be 0), via_server_p50_us, via_server_p99_us,
// clients_connected, the relay's CPU use (in all, per 1,000 clients and per delivery), the
// relay's memory per room and the UDP datagrams the clients took in per delivery.
//
//   relay_load --server http://127.0.0.1:PORT --rooms R --rate HZ --seconds S [--server-pid PID]
//   relay_load --direct --rooms R --rate HZ --seconds S [--threads N]
//
// With --server the backend gives one ticket per client (a device account registered as a
// player, then POST /v1/tickets for its room, which names the relay worker); --server-pid lets
// the bench read the server's CPU time and memory. With --direct the relay runs in this process
// (N workers, rooms spread over them, on loopback ports of their own) and the bench signs the
// tickets itself; its memory figure then counts the load clients too.
#include <enet/enet.h>
#include <httplib.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../load_tally.h"
#include "base/address.h"
#include "dv/version.h"
#include "engine/log.h"
#include "protocol/message.h"
#include "protocol/signed_token.h"
#include "protocol/stream_values.h"
#include "server/relay/relay_workers.h"
#include "services/net/relay_client.h"

namespace {

using dv::bench::Clock;
using dv::bench::percentile;
using dv::bench::secondsSince;
using Counters = dv::bench::LoadTally;
using Json = nlohmann::json;
namespace wire = dv::protocol::relay;
namespace net = dv::services::net;

// The defaults hold when a flag is absent; parseOptions checks the ranges. A serverPid of 0 means
// there is no server process to measure.
struct Options {
    std::string server;
    bool direct = false;
    int rooms = 100;
    double rate = 10;
    double seconds = 10;
    int serverPid = 0;
    int threads = 1;        // relay workers (--direct)
    int clientThreads = 0;  // 0: one per 300 clients, 1 to 8
};

// One connection on a shared client host: the host's thread hands it its events.
class MuxTransport final : public dv::protocol::ClientTransport {
  public:
    // The host is borrowed from clientThread, which calls detach() before destroying it.
    explicit MuxTransport(ENetHost* host) : host_(host) {}
    // True means only that the handshake has begun; success or failure comes later as an event
    // through deliver. The host part must be a numeric IP, since enet_address_set_host_ip does no
    // name lookup.
    bool connect(std::string_view address) override {
        auto hp = dv::parseHostPort(address);
        if (!hp) return false;
        ENetAddress addr{};
        if (enet_address_set_host_ip(&addr, hp->host.c_str()) != 0) return false;
        addr.port = hp->port;
        // Returns null when every peer slot of the host is in use, so the host must be created
        // with a slot for each of its clients.
        peer_ = enet_host_connect(host_, &addr, dv::protocol::kChannelCount, 0);
        if (!peer_) return false;
        // This back pointer is how clientThread finds the transport an event belongs to.
        peer_->data = this;
        // The first 0 keeps ENet's default retry limit. A peer that leaves reliable data
        // unacknowledged is given up after 10 s at the earliest and 30 s at the latest.
        enet_peer_timeout(peer_, 0, 10000, 30000);
        return true;
    }
    // A send before the handshake completes or after a disconnect is dropped silently, the
    // reliable channel included.
    void send(dv::protocol::Channel ch, std::span<const std::uint8_t> bytes) override {
        if (!peer_ || peer_->state != ENET_PEER_STATE_CONNECTED) return;
        ENetPacket* p =
            enet_packet_create(bytes.data(), bytes.size(),
                               ch == dv::protocol::Channel::Reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        // ENet owns the packet once it is queued; on failure it stays with the caller, which must
        // free it.
        if (enet_peer_send(peer_, static_cast<enet_uint8>(ch), p) < 0) enet_packet_destroy(p);
    }
    void disconnect() override {
        // The later variant lets packets already queued go out first; the 1 reaches the other side
        // as the event's data.
        if (peer_) enet_peer_disconnect_later(peer_, 1);
    }
    // Hands over the events deliver has queued, oldest first, and leaves the inbox empty, so each
    // is seen once.
    void poll(std::vector<dv::protocol::TransportEvent>& out) override {
        for (auto& e : inbox_) out.push_back(std::move(e));
        inbox_.clear();
    }
    // The host is going away: forget the peer.
    void detach() { peer_ = nullptr; }
    // Turns an ENet event into a transport event and queues it for the next poll. It doesn't free
    // the packet; clientThread does that afterwards.
    void deliver(const ENetEvent& ev) {
        dv::protocol::TransportEvent e;
        if (ev.type == ENET_EVENT_TYPE_CONNECT) {
            e.kind = dv::protocol::TransportEvent::Kind::Connected;
        } else if (ev.type == ENET_EVENT_TYPE_DISCONNECT) {
            e.kind = dv::protocol::TransportEvent::Kind::Disconnected;
            e.closeValue = ev.data;
            // ENet may give the slot to another connection after this event, so send and
            // disconnect must no longer reach it.
            peer_ = nullptr;
        } else {
            e.kind = dv::protocol::TransportEvent::Kind::Data;
            e.channel = ev.channelID == 1 ? dv::protocol::Channel::Stream : dv::protocol::Channel::Reliable;
            // The bytes are copied because the packet is destroyed as soon as deliver returns.
            e.bytes.assign(ev.packet->data, ev.packet->data + ev.packet->dataLength);
        }
        inbox_.push_back(std::move(e));
    }

  private:
    ENetHost* host_;
    // Null before connect, after a disconnect event and after detach(); send and disconnect then
    // do nothing.
    ENetPeer* peer_ = nullptr;
    std::vector<dv::protocol::TransportEvent> inbox_;
};


// Main drives the client threads through these flags in a fixed order: measuring on, draining on,
// measuring off, stop on. Draining ends the sending, while stop ends the threads.
struct Shared {
    // Clients in their rooms now, not joins so far: a disconnect takes its client off again.
    std::atomic<int> joined{0};
    std::atomic<bool> measuring{false};
    std::atomic<bool> draining{false};
    std::atomic<bool> stop{false};
    // Not atomic, so main must write it before it sets measuring, and the client threads read it
    // only once they have seen measuring set.
    Clock::time_point measureStart;
};

// Built by main, then used by one client thread alone until that thread ends. Its counters belong
// to the same thread, so neither needs a lock.
class LoadClient final : public net::RelayClient::Listener {
  public:
    LoadClient(int index, std::string user, std::string ticket, Shared& shared, Counters& counters)
        : index_(index),
          user_(std::move(user)),
          ticket_(std::move(ticket)),
          shared_(shared),
          counters_(counters),
          client_(*this) {}

    // setAddress must come first. The client takes ownership of the transport, and the raw pointer
    // kept here is for detaching it at the end; onDisconnected clears it.
    void start(ENetHost* host) {
        auto t = std::make_unique<MuxTransport>(host);
        transport_ = t.get();
        client_.connect(std::move(t), address_, {user_, user_, ticket_});
    }
    void setAddress(std::string address) { address_ = std::move(address); }
    MuxTransport* transport() const { return transport_; }
    net::RelayClient& client() { return client_; }
    bool inRoom() const { return joined_; }

    void onConnected() override {
        wire::JoinRequest r;
        r.kind = wire::JoinKind::JoinOrCreate;
        // Clients 0 to 2 share load-0, 3 to 5 load-1 and so on. The name must equal what roomOf
        // gives, as the backend's ticket was asked for that room. JoinOrCreate lets the three
        // arrive in any order.
        r.roomName = "load-" + std::to_string(index_ / 3);
        r.options.maxPlayers = 3;
        client_.join(r);
    }
    // Only a successful join sets joined_, which act waits for. A refused client stays silent,
    // keeps shared_.joined short of the target and so makes the run exit with 1.
    void onJoinResult(wire::JoinKind, net::ReturnCode code, bool) override {
        if (code != net::ReturnCode::Ok) {
            std::fprintf(stderr, "client %d: join refused: %s\n", index_, wire::returnCodeName(code));
            return;
        }
        // Derived from the actor number, so the clients of a room use different view IDs; the
        // streams sent by act carry the same one.
        viewId_ = client_.localActor() * wire::kViewsPerActor + 1;
        wire::Instantiate obj;
        obj.templateName = "Runner";
        obj.viewIds = {viewId_};
        client_.sendInstantiate(obj);
        joined_ = true;
        ++shared_.joined;
    }
    // Runs for each Ping that reaches this client, its own or a roommate's. In a full room one
    // call gives three receipts, one at each client, but a single latency sample, taken by the
    // sender.
    void onRpc(const wire::RpcEvent& ev) override {
        if (ev.method != "Ping" || ev.args.size() != 2) return;
        int from = std::get<std::int32_t>(ev.args[0]);
        int seq = std::get<std::int32_t>(ev.args[1]);
        if (shared_.measuring) ++counters_.delivered;
        // Counted whether or not measuring is still on, so a call that arrives during the final
        // wait isn't taken for a lost one.
        if (seq >= 0) ++counters_.receipts;  // seq < 0: sent outside the window
        // Only the sender has the start time, so both ends of the round trip are read from one
        // clock.
        if (from == index_) {
            auto it = sentAt_.find(seq);
            if (it != sentAt_.end()) {
                counters_.latencyUs.push_back(
                    std::chrono::duration<double, std::micro>(Clock::now() - it->second).count());
                // Removing the entry keeps a repeated sequence number from adding a second sample.
                sentAt_.erase(it);
            }
        }
    }
    void onStream(const wire::StreamEvent& ev) override {
        // A stream message may carry several views, and each entry counts as one delivery.
        if (shared_.measuring) counters_.delivered += ev.entries.size();
    }
    void onDisconnected(net::DisconnectCause c) override {
        if (!shared_.stop) std::fprintf(stderr, "client %d: disconnected (%s)\n", index_, net::causeName(c));
        // A client that never got into its room was never counted, so it must not be taken off
        // either.
        if (joined_) --shared_.joined;
        joined_ = false;
        transport_ = nullptr;  // the client has let go of it
    }

    // Called each pass of the owning thread.
    void act(Clock::time_point now, double rate) {
        // No traffic goes out before the window opens or once draining begins, which gives the
        // calls already under way time to come back.
        if (!joined_ || shared_.draining || !shared_.measuring) return;
        if (now >= nextStream_) {
            // A late pass doesn't build up a backlog. At 10 Hz a stream due at 1000 ms and sent at
            // 1030 sets the next to 1100; sent at 1350 it sets 1350, so one more goes out on the
            // next pass and the old missed slots are dropped.
            nextStream_ = std::max(nextStream_ + interval(rate), now);
            // The z value moves 7 units a second from the start of the window, in step with the
            // constant 7 in the second vector, so successive streams differ.
            float z = static_cast<float>(secondsSince(shared_.measureStart) * 7.0);
            std::vector<wire::StreamSegment> seg{{wire::StreamValue{std::array<float, 3>{2.75f, 0.07f, z}},
                                                  wire::StreamValue{std::array<float, 3>{0, 0, 7.0f}}}};
            client_.sendStream({{viewId_, wire::encodeSegments(seg)}});
        }
        if (now >= nextPing_) {
            // Unlike the streams, calls keep their fixed schedule: after a stall the missed ones
            // are made up, one per pass.
            nextPing_ += std::chrono::seconds(1);
            int seq = pingSeq_++;
            // Stored before sending so the echo finds it. The time was taken at the start of the
            // pass, so the latency includes the work done for clients ahead of this one.
            sentAt_[seq] = now;
            client_.sendRpc(5, wire::RpcTarget::AllViaServer, "Ping",
                            {wire::RpcArg{index_}, wire::RpcArg{seq}});
            ++counters_.callsSent;
            // The call goes to everyone in the room, sender included, so a full room owes 3
            // receipts. The count is taken at the moment of sending; without a room nothing is
            // owed.
            counters_.receiptsDue += client_.room() ? client_.room()->playerCount() : 0;
        }
    }
    // Sets the first send times, spread by index so the clients don't all send at once. Client 1
    // streams after 7.919 ms and pings after 104.729 ms; client 13 streams after 102947 % 100000 =
    // 2947 us. The products are int: with at most 4000 rooms the largest is 11999 * 104729 =
    // 1256643271, which fits, but a much higher room limit would overflow.
    void beginMeasuring(Clock::time_point start) {
        nextStream_ = start + std::chrono::microseconds(index_ * 7919 % 100000);
        nextPing_ = start + std::chrono::microseconds(index_ * 104729 % 1000000);  // spread over the second
    }

  private:
    // Needs a rate above zero, which parseOptions ensures; 10 Hz gives 100 ms.
    static Clock::duration interval(double rate) {
        return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    }
    int index_;
    std::string user_, ticket_, address_;
    Shared& shared_;
    Counters& counters_;
    net::RelayClient client_;
    // Owned by client_; null before start and after a disconnect.
    MuxTransport* transport_ = nullptr;
    bool joined_ = false;
    int viewId_ = 0;
    int pingSeq_ = 0;
    // Send times of this client's pings whose echo hasn't come back yet, by sequence number.
    std::map<int, Clock::time_point> sentAt_;
    Clock::time_point nextStream_{}, nextPing_{};
};

// One thread: a client host with its share of the clients.
void clientThread(std::vector<LoadClient*> clients, const Options& opt, Shared& shared, Counters& counters,
                  int threadsTotal) {
    // Without a host the thread returns before starting any client, and the shortfall shows in the
    // joined count that main waits on.
    ENetHost* host = dv::bench::createLoadHost(nullptr, clients.size());
    if (!host) {
        std::fprintf(stderr, "cannot create a client host\n");
        return;
    }
    // Connections ramp up at about kConnectsPerSecond over all threads, as players would arrive,
    // rather than as one burst of handshakes.
    constexpr double kConnectsPerSecond = 1000;
    auto rampStart = Clock::now();
    std::size_t started = 0;
    dv::bench::MeasuredWindow window;
    ENetEvent ev;
    while (!shared.stop) {
        // This thread's share of the ramp. With 4 threads it starts 250 clients a second, so 26
        // are due after 0.1 s; the added 1 lets the first start at once.
        std::size_t due =
            static_cast<std::size_t>(secondsSince(rampStart) * kConnectsPerSecond / threadsTotal) + 1;
        for (; started < clients.size() && started < due; ++started) clients[started]->start(host);
        enet_host_service(host, nullptr, 0);  // receive all that waits, queue the events (see enet_host.cpp)
        int events = 0;
        // Takes events already queued without touching the socket again, until none is left.
        while (enet_host_check_events(host, &ev) > 0) {
            ++events;
            // Delivery must precede the destroy below, since deliver reads the packet. The data
            // pointer may be null when the peer has no transport any more.
            if (ev.peer && ev.peer->data) static_cast<MuxTransport*>(ev.peer->data)->deliver(ev);
            if (ev.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(ev.packet);
            // Breaks the link to the transport, so a later event on this peer slot can't reach it.
            if (ev.type == ENET_EVENT_TYPE_DISCONNECT) ev.peer->data = nullptr;
        }
        // An idle pass sleeps until a datagram arrives or 1 ms is over. That avoids spinning yet
        // still runs the send timers often; a pass that had events goes straight on.
        if (events == 0) {
            enet_uint32 wait = ENET_SOCKET_WAIT_RECEIVE;
            enet_socket_wait(host->socket, &wait, 1);
        }
        // Called on each pass with the current state of measuring. When it returns true, the
        // clients get their send schedules, counted from the common start.
        if (window.update(host, shared.measuring, counters))
            for (auto* c : clients) c->beginMeasuring(shared.measureStart);
        auto now = Clock::now();
        for (auto* c : clients) {
            // Servicing comes before act, so a client works through what has arrived before it
            // decides what to send.
            c->client().service();
            c->act(now, opt.rate);
        }
        // Sends what the clients queued in this pass now; otherwise it would wait for the next
        // service call, after a possible sleep, and inflate the latencies.
        enet_host_flush(host);
    }
    // The order matters: the clients ask to disconnect, the flush sends what it can, then the
    // transports drop their peers. Destroying the host frees those peers, while the clients live
    // on in main and would otherwise hold dangling pointers.
    for (auto* c : clients) c->client().disconnect();
    enet_host_flush(host);
    for (auto* c : clients)
        if (c->transport()) c->transport()->detach();
    enet_host_destroy(host);
}

// Resident memory of a process, in KiB (-1 when unknown).
double processRssKb(int pid) {
    // The line looks like "VmRSS:    5120 kB"; the 6 skips the label, and atof passes over the
    // blanks and stops at the unit. A process that is gone has no such file, which gives -1.
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6);
    return -1;
}

// User plus system time of the whole process so far, or -1 when its stat file can't be read.
// Callers take the difference of two readings.
double processCpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    // The process name stands in parentheses and may itself hold blanks or parentheses, so fields
    // can be counted only after the last one.
    auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    // The text now begins at field 3, the state. Fields 14 and 15 are user and system time in
    // clock ticks: 250 and 50 ticks at 100 a second make 3 s.
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::stod(field);
        if (i == 15) stime = std::stod(field);
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// False for an unknown flag, a missing value or a number out of range; main then prints the usage
// text.
bool parseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Reads the flag's value and moves i past it. When there is none it returns false, and the
        // chain below falls through to its last branch.
        auto next = [&](double& v) {
            if (i + 1 >= argc) return false;
            v = std::atof(argv[++i]);
            return true;
        };
        double v = 0;
        if (a == "--direct")
            o.direct = true;
        else if (a == "--server" && i + 1 < argc)
            o.server = argv[++i];
        else if (a == "--rooms" && next(v))
            o.rooms = static_cast<int>(v);
        else if (a == "--rate" && next(v))
            o.rate = v;
        else if (a == "--seconds" && next(v))
            o.seconds = v;
        else if (a == "--server-pid" && next(v))
            o.serverPid = static_cast<int>(v);
        else if (a == "--threads" && next(v))
            o.threads = static_cast<int>(v);
        else if (a == "--client-threads" && next(v))
            o.clientThreads = static_cast<int>(v);
        else
            return false;
    }
    // These limits are relied on elsewhere: interval divides by the rate, main divides by the
    // rooms and threads, and beginMeasuring needs the room count bounded.
    return (o.direct || !o.server.empty()) && o.rooms > 0 && o.rooms <= 4000 && o.rate > 0 && o.rate <= 100 &&
           o.seconds > 0 && o.seconds <= 600 && o.threads >= 1 && o.threads <= 8 && o.clientThreads >= 0 &&
           o.clientThreads <= 16;
}

struct Identity {
    std::string user, ticket, relay;  // relay: the worker the ticket names
};

// Must stay in step with the room name built in LoadClient::onConnected.
std::string roomOf(int client) {
    return "load-" + std::to_string(client / 3);
}

// One ticket per client from a running backend, each for its room's worker.
bool ticketsFromServer(const std::string& url, int count, std::vector<Identity>& out) {
    httplib::Client probe(url);
    probe.set_connection_timeout(5);
    auto ep = probe.Get("/v1/endpoints");
    if (!ep || ep->status != 200) {
        std::fprintf(stderr, "no answer from %s/v1/endpoints\n", url.c_str());
        return false;
    }
    // Used for a client whose ticket reply names no relay of its own.
    std::string relay = Json::parse(ep->body, nullptr, false).value("relay", "");
    if (relay.empty()) {
        std::fprintf(stderr, "the server reports no relay\n");
        return false;
    }
    // Sized before the threads start, so each can write its own entry without a lock and nothing
    // is moved.
    out.assign(count, {});
    std::atomic<int> next{0}, failed{0};
    // Keeps the account names of runs close in time apart.
    std::string tag = std::to_string(std::time(nullptr) % 100000);
    auto worker = [&] {
        httplib::Client http(url);
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);  // else each POST waits for the server's delayed ACK
        http.set_read_timeout(30, 0);
        // Each pass claims one client number. After a failure in one thread the others finish the
        // client they are on and then stop.
        for (int n; (n = next++) < count && failed == 0;) {
            // Gives nothing when there is no reply, the status isn't 2xx (302 / 100 is 3) or the
            // body isn't JSON, so the callers have one case to check.
            auto post = [&](const std::string& path, const Json& body,
                            const std::string& session) -> std::optional<Json> {
                httplib::Headers h;
                if (!session.empty()) h.emplace("Authorization", "Bearer " + session);
                auto r = http.Post(path.c_str(), h, body.dump(), "application/json");
                if (!r || r->status / 100 != 2) return std::nullopt;
                Json j = Json::parse(r->body, nullptr, false);
                return j.is_discarded() ? std::nullopt : std::optional<Json>(j);
            };
            std::string name = "Relay" + tag + "x" + std::to_string(n);
            // The steps build on each other: the account's id and credential yield a proof, the
            // proof registers a player on the session, and only a registered session asks for a
            // ticket.
            auto account = post("/signin/v1/accounts", Json{{"name", name}}, "");
            auto proof =
                account ? post("/signin/v1/proofs",
                               Json{{"id", (*account)["id"]}, {"credential", (*account)["credential"]}}, "")
                        : std::nullopt;
            auto session = post("/v1/sessions", Json::object(), "");
            if (!proof || !session) {
                ++failed;
                break;
            }
            std::string s = (*session)["session"];
            auto reg =
                post("/v1/call/LoginFacet/Register",
                     Json{{"args", {{"id", (*account)["id"]}, {"nickname", name}, {"gameVer", dv::kVersion}}},
                          {"proof", (*proof)["proof"]}},
                     s);
            auto ticket = reg ? post("/v1/tickets", Json{{"room", roomOf(n)}}, s) : std::nullopt;
            if (!ticket) {
                ++failed;
                break;
            }
            out[n] = {name, (*ticket)["ticket"], ticket->value("relay", relay)};
        }
    };
    std::vector<std::thread> pool;
    for (int i = 0; i < 16; ++i) pool.emplace_back(worker);
    for (auto& t : pool) t.join();
    if (failed) std::fprintf(stderr, "the backend refused a sign-in, registration or ticket\n");
    // On failure some entries may be empty, so the list must not be used.
    return failed == 0;
}

}  // namespace

// Exits with 2 for bad arguments and 1 when the setup fails, a reliable call is lost or a client
// isn't connected at the end of the window.
int main(int argc, char** argv) {
    Options opt;
    if (!parseOptions(argc, argv, opt)) {
        std::fprintf(stderr,
                     "usage: relay_load (--server URL [--server-pid PID] | --direct [--threads N (1-8)]) "
                     "[--rooms R (<=4000)] [--rate HZ] [--seconds S] [--client-threads N]\n");
        return 2;
    }
    dv::log::setPrintLevel("warning");
    enet_initialize();
    int clientCount = opt.rooms * 3;
    auto setupStart = Clock::now();
    int ownPid = static_cast<int>(getpid());
    int measuredPid = opt.direct ? ownPid : opt.serverPid;

    std::unique_ptr<dv::server::relay::RelayWorkers> relay;
    std::vector<Identity> identities;
    if (opt.direct) {
        // A key pair for this run alone: the relay gets the public half to check tickets, and the
        // secret half signs them below.
        auto key = dv::protocol::generateKeyPair();
        dv::server::relay::RelayWorkersSettings s;
        s.service.core.ticketKey = key.publicKey;
        // The 100 covers an uneven split. For 300 clients on 8 workers this gives 37 + 100, while
        // a worker with 13 of the 100 rooms has 39 clients.
        s.service.maxPeers = static_cast<std::size_t>(clientCount / opt.threads) + 100;
        s.workers = static_cast<std::size_t>(opt.threads);
        auto started = dv::server::relay::RelayWorkers::start(s);
        if (!started) {
            std::fprintf(stderr, "%s\n", started.error().c_str());
            return 1;
        }
        relay = std::move(*started);
        auto addresses = relay->addresses();
        for (int i = 0; i < clientCount; ++i) {
            std::string user = "load-" + std::to_string(i);
            // The ticket's time lies an hour ahead, well past the longest run of 600 s. Dividing
            // by 3 first keeps a room on one worker: with two, rooms alternate between them.
            identities.push_back({user, dv::protocol::signTicket({user, user, std::time(nullptr) + 3600}, key.secretKey),
                                  addresses[static_cast<std::size_t>(i / 3) % addresses.size()]});
        }
    } else if (!ticketsFromServer(opt.server, clientCount, identities)) {
        return 1;
    }
    std::printf("relay %s (%s), %d rooms of 3, %.0f Hz streams, a via-server call per client per second, %.0f s\n",
                identities[0].relay.c_str(),
                opt.direct ? (std::to_string(opt.threads) + " workers in this process").c_str() : "a server",
                opt.rooms, opt.rate, opt.seconds);
    std::printf("tickets ready in %.1f s\n", secondsSince(setupStart));
    std::fflush(stdout);

    Shared shared;
    // By default 300 clients make one thread and 3000 would make 10, cut to 8; fewer than 300
    // still get one.
    int threads = opt.clientThreads > 0 ? opt.clientThreads : std::clamp(clientCount / 300, 1, 8);
    // One tally per client thread, so counting needs no lock. The clients hold references into it,
    // so it must not be resized.
    std::vector<Counters> counters(threads);
    std::vector<std::unique_ptr<LoadClient>> clients;
    std::vector<std::vector<LoadClient*>> perThread(threads);
    for (int i = 0; i < clientCount; ++i) {
        int t = (i / 3) % threads;  // a room's clients share a thread
        clients.push_back(
            std::make_unique<LoadClient>(i, identities[i].user, identities[i].ticket, shared, counters[t]));
        clients.back()->setAddress(identities[i].relay);
        perThread[t].push_back(clients.back().get());
    }
    // Read before any client starts, so that the growth includes what the joins cost.
    double rssBefore = measuredPid ? processRssKb(measuredPid) : -1;
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back(clientThread, perThread[t], std::cref(opt), std::ref(shared), std::ref(counters[t]),
                          threads);

    auto joinStart = Clock::now();
    // After 60 s the run goes on with whoever has joined; the exit status reports the shortfall.
    while (shared.joined < clientCount && secondsSince(joinStart) < 60)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::printf("%d of %d clients in their rooms after %.1f s\n", shared.joined.load(), clientCount,
                secondsSince(joinStart));
    std::fflush(stdout);

    auto cpuNow = [&] {
        // With --direct the relay reports its own CPU time, which keeps the load clients in the
        // same process out of the figure. For a server it is the whole process.
        return relay ? relay->snapshot().cpuSeconds : opt.serverPid ? processCpuSeconds(opt.serverPid) : -1;
    };
    double cpu0 = cpuNow();
    // Set slightly ahead and before the flag, so the client threads find the start time in place
    // when they see measuring turn on.
    shared.measureStart = Clock::now() + std::chrono::milliseconds(100);
    std::this_thread::sleep_until(shared.measureStart);
    shared.measuring = true;
    std::this_thread::sleep_for(std::chrono::duration<double>(opt.seconds));
    shared.draining = true;
    double measured = secondsSince(shared.measureStart);
    // The readings from here to the connected count must come before stop, as the clients' own
    // disconnects would lower the count.
    double cpu1 = cpuNow();
    double rssAfter = measuredPid ? processRssKb(measuredPid) : -1;
    int connected = shared.joined.load();
    // In-flight calls still arrive; streams no longer count.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    shared.measuring = false;
    // The threads keep servicing their hosts for two more seconds, which gives late or resent
    // reliable calls time to arrive before the loss is worked out.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    shared.stop = true;
    // The tallies aren't locked, so they may be read only after the threads have ended.
    for (auto& t : pool) t.join();

    Counters total;
    for (auto& c : counters) total.add(c);
    long long lost = total.lost();
    double p50 = percentile(total.latencyUs, 0.50), p99 = percentile(total.latencyUs, 0.99);
    // In percent of one core: 3 s of CPU time over a 10 s window is 30. The -1 marks an unknown
    // figure from here on.
    double cpuPercent = cpu0 >= 0 && cpu1 >= 0 ? (cpu1 - cpu0) / measured * 100.0 : -1;
    double deliveredPerSecond = total.delivered / measured;
    // Growth from before the joins to the end of the window: 5000 KiB over 100 rooms is 50 each. A
    // negative result is left out of the report like an unknown one.
    double rssPerRoomKb = rssBefore > 0 && rssAfter > 0 ? (rssAfter - rssBefore) / opt.rooms : -1;
    double datagramsPerDelivery =
        total.delivered ? static_cast<double>(total.datagramsIn) / static_cast<double>(total.delivered) : 0;
    if (relay) relay->stop();

    std::printf("clients connected: %d of %d\n", connected, clientCount);
    std::printf("delivered: %.0f messages/s (streams and calls received by clients), %.2f datagrams each\n",
                deliveredPerSecond, datagramsPerDelivery);
    std::printf("reliable calls: %llu sent, %llu receipts due, %lld lost\n",
                static_cast<unsigned long long>(total.callsSent),
                static_cast<unsigned long long>(total.receiptsDue), lost);
    std::printf("via server round trip: p50 %.0f us, p99 %.0f us (%zu samples)\n", p50, p99,
                total.latencyUs.size());
    // For example, 30% with 300 clients is 100% per 1,000. It is also 300,000 us of CPU time a
    // second, so at 20,000 deliveries a second each costs 30 * 1e4 / 20000 = 15 us.
    if (cpuPercent >= 0)
        std::printf("%s CPU: %.1f%% of one core, %.1f%% per 1,000 clients, %.1f us per delivery\n",
                    opt.direct ? "relay threads" : "server process", cpuPercent, cpuPercent * 1000.0 / clientCount,
                    deliveredPerSecond > 0 ? cpuPercent * 1e4 / deliveredPerSecond : 0.0);
    else
        std::printf("server CPU: unknown (pass --server-pid)\n");
    if (rssPerRoomKb >= 0)
        std::printf("%s memory: %.1f KiB more per room\n", opt.direct ? "relay and load clients" : "server",
                    rssPerRoomKb);
    // Rounds to 1 / scale, so 12.34 with a scale of 10 becomes 12.3; a negative value, the mark
    // for unknown, becomes null.
    auto orNull = [](double v, double scale) { return v >= 0 ? Json(std::round(v * scale) / scale) : Json(nullptr); };
    Json out{{"mode", opt.direct ? "direct" : "server"},
             {"relay_threads", opt.direct ? Json(opt.threads) : Json(nullptr)},
             {"rooms", opt.rooms},
             {"rate_hz", opt.rate},
             {"seconds", opt.seconds},
             {"clients_connected", connected},
             {"delivered_per_s", std::round(deliveredPerSecond)},
             {"lost_reliable", lost},
             {"via_server_p50_us", std::round(p50)},
             {"via_server_p99_us", std::round(p99)},
             {"server_cpu_percent", orNull(cpuPercent, 10)},
             {"server_cpu_percent_per_1000_clients", orNull(cpuPercent >= 0 ? cpuPercent * 1000.0 / clientCount : -1, 100)},
             {"cpu_us_per_delivery",
              orNull(cpuPercent >= 0 && deliveredPerSecond > 0 ? cpuPercent * 1e4 / deliveredPerSecond : -1, 100)},
             {opt.direct ? "process_rss_kb_per_room" : "server_rss_kb_per_room", orNull(rssPerRoomKb, 10)},
             {"datagrams_per_delivery", std::round(datagramsPerDelivery * 1000) / 1000}};
    std::printf("%s\n", out.dump().c_str());
    return lost == 0 && connected == clientCount ? 0 : 1;
}
