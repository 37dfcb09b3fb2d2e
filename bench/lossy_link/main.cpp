// A lossy UDP link for soak runs: forwards datagrams between clients and one service, dropping
// a share of them and delaying each by a random time up to the jitter (so some overtake others),
// both ways. Each client address gets its own socket towards the service, so the service sees
// each client as the peer it is.
//
//   lossy_link --listen 127.0.0.1:PORT --to 127.0.0.1:PORT [--loss 0.10] [--jitter-ms 20] [--seed N]
//
// Prints "listening HOST:PORT" once bound; on SIGTERM or SIGINT prints what it forwarded and
// dropped and exits.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "base/address.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::size_t kMaxFlows = 1024;
constexpr auto kIdleFlow = std::chrono::seconds(60);
constexpr int kReadsPerWake = 256;  // bounded, so one busy socket cannot starve the queue

volatile std::sig_atomic_t stopping = 0;

struct Options {
    dv::HostPort listen, to;
    double loss = 0.10;
    double jitterMs = 20;
    unsigned seed = 1;
};

bool toSockaddr(const dv::HostPort& hp, sockaddr_in& out) {
    out = {};
    out.sin_family = AF_INET;
    out.sin_port = htons(hp.port);
    return inet_pton(AF_INET, hp.host == "localhost" ? "127.0.0.1" : hp.host.c_str(), &out.sin_addr) == 1;
}

std::uint64_t keyOf(const sockaddr_in& a) {
    return (std::uint64_t{ntohl(a.sin_addr.s_addr)} << 16) | ntohs(a.sin_port);
}

// A datagram on its way, sent once due: towards the service on its flow's socket, or to the
// flow's client from the front socket. A flow closed meanwhile takes it along.
struct Delayed {
    Clock::time_point due;
    std::uint64_t flow;
    bool toService;
    std::vector<std::uint8_t> bytes;
    bool operator>(const Delayed& o) const { return due > o.due; }
};

struct Flow {
    int upstream = -1;  // connected to the service
    sockaddr_in client{};
    Clock::time_point lastHeard;
};

class Link {
  public:
    explicit Link(const Options& o) : options_(o), rng_(o.seed) {}

    bool bind() {
        front_ = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a;
        if (front_ < 0 || !toSockaddr(options_.listen, a) || !toSockaddr(options_.to, service_)) return false;
        if (::bind(front_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
        int bytes = 8 << 20;  // room for bursts while the link is away (the kernel may cap it)
        setsockopt(front_, SOL_SOCKET, SO_RCVBUF, &bytes, sizeof bytes);
        socklen_t len = sizeof a;
        getsockname(front_, reinterpret_cast<sockaddr*>(&a), &len);
        std::printf("listening %s:%u\n", options_.listen.host.c_str(), ntohs(a.sin_port));
        std::fflush(stdout);
        return true;
    }

    void run() {
        std::vector<std::uint8_t> buf(65536);
        while (!stopping) {
            std::vector<pollfd> fds{{front_, POLLIN, 0}};
            std::vector<std::uint64_t> keys{0};
            for (auto& [key, f] : flows_) {
                fds.push_back({f.upstream, POLLIN, 0});
                keys.push_back(key);
            }
            int wait = 5;
            if (!queue_.empty())
                wait = static_cast<int>(std::clamp<long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(queue_.top().due - Clock::now())
                        .count(),
                    0, 5));
            poll(fds.data(), fds.size(), wait);
            if (fds[0].revents & POLLIN) fromClients(buf);
            for (std::size_t i = 1; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) fromService(keys[i], buf);
            sendDue();
            forgetIdle();
        }
        std::printf("lossy_link: forwarded %llu, dropped %llu\n", static_cast<unsigned long long>(forwarded_),
                    static_cast<unsigned long long>(dropped_));
    }

  private:
    // Every datagram waiting is read at once: one poll per datagram would let a busy link fall
    // behind and the kernel drop what overflows its buffer, loss beyond the one asked for.
    void fromClients(std::vector<std::uint8_t>& buf) {
        for (int i = 0; i < kReadsPerWake; ++i) {
            sockaddr_in from{};
            socklen_t len = sizeof from;
            ssize_t n = recvfrom(front_, buf.data(), buf.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
            if (n < 0) return;
            fromClient(from, buf.data(), static_cast<std::size_t>(n));
        }
    }

    void fromClient(const sockaddr_in& from, const std::uint8_t* data, std::size_t n) {
        auto it = flows_.find(keyOf(from));
        if (it == flows_.end()) {
            if (flows_.size() >= kMaxFlows) return;
            Flow f;
            f.client = from;
            f.upstream = socket(AF_INET, SOCK_DGRAM, 0);
            if (f.upstream < 0 ||
                connect(f.upstream, reinterpret_cast<sockaddr*>(&service_), sizeof service_) != 0) {
                if (f.upstream >= 0) close(f.upstream);
                return;
            }
            it = flows_.emplace(keyOf(from), f).first;
        }
        it->second.lastHeard = Clock::now();
        pass(it->first, true, data, n);
    }

    void fromService(std::uint64_t key, std::vector<std::uint8_t>& buf) {
        auto it = flows_.find(key);
        if (it == flows_.end()) return;
        for (int i = 0; i < kReadsPerWake; ++i) {
            ssize_t n = recv(it->second.upstream, buf.data(), buf.size(), MSG_DONTWAIT);
            if (n < 0) return;
            pass(key, false, buf.data(), static_cast<std::size_t>(n));
        }
    }

    // Dropped by chance, else queued to go after a random part of the jitter.
    void pass(std::uint64_t flow, bool toService, const std::uint8_t* data, std::size_t size) {
        if (std::uniform_real_distribution<double>(0, 1)(rng_) < options_.loss) {
            ++dropped_;
            return;
        }
        auto delay = std::chrono::duration<double, std::milli>(
            std::uniform_real_distribution<double>(0, options_.jitterMs)(rng_));
        queue_.push({Clock::now() + std::chrono::duration_cast<Clock::duration>(delay), flow, toService,
                     std::vector<std::uint8_t>(data, data + size)});
    }

    void sendDue() {
        auto now = Clock::now();
        while (!queue_.empty() && queue_.top().due <= now) {
            const Delayed& d = queue_.top();
            if (auto it = flows_.find(d.flow); it != flows_.end()) {
                if (d.toService)
                    send(it->second.upstream, d.bytes.data(), d.bytes.size(), 0);
                else
                    sendto(front_, d.bytes.data(), d.bytes.size(), 0,
                           reinterpret_cast<const sockaddr*>(&it->second.client), sizeof it->second.client);
                ++forwarded_;
            }
            queue_.pop();
        }
    }

    // A flow whose client said nothing for a minute is closed, so a long soak of clients that
    // come and go (each on a new port) never runs out of flows.
    void forgetIdle() {
        auto now = Clock::now();
        for (auto it = flows_.begin(); it != flows_.end();) {
            if (now - it->second.lastHeard > kIdleFlow) {
                close(it->second.upstream);
                it = flows_.erase(it);
            } else {
                ++it;
            }
        }
    }

    Options options_;
    std::mt19937 rng_;
    int front_ = -1;
    sockaddr_in service_{};
    std::map<std::uint64_t, Flow> flows_;
    std::priority_queue<Delayed, std::vector<Delayed>, std::greater<>> queue_;
    std::uint64_t forwarded_ = 0, dropped_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    Options o;
    bool haveListen = false, haveTo = false;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string name = argv[i], value = argv[i + 1];
        if (name == "--listen" || name == "--to") {
            auto hp = dv::parseHostPort(value);
            if (!hp) {
                std::fprintf(stderr, "lossy_link: %s wants HOST:PORT, not %s\n", name.c_str(), value.c_str());
                return 2;
            }
            (name == "--listen" ? o.listen : o.to) = *hp;
            (name == "--listen" ? haveListen : haveTo) = true;
        } else if (name == "--loss") {
            o.loss = std::atof(value.c_str());
        } else if (name == "--jitter-ms") {
            o.jitterMs = std::atof(value.c_str());
        } else if (name == "--seed") {
            o.seed = static_cast<unsigned>(std::strtoul(value.c_str(), nullptr, 10));
        } else {
            std::fprintf(stderr, "lossy_link: unknown option %s\n", name.c_str());
            return 2;
        }
    }
    if (!haveListen || !haveTo) {
        std::fprintf(stderr,
                     "usage: lossy_link --listen HOST:PORT --to HOST:PORT [--loss 0.10] [--jitter-ms 20] "
                     "[--seed N]\n");
        return 2;
    }
    std::signal(SIGTERM, [](int) { stopping = 1; });
    std::signal(SIGINT, [](int) { stopping = 1; });
    Link link(o);
    if (!link.bind()) {
        std::fprintf(stderr, "lossy_link: cannot bind %s or read %s\n", o.listen.text().c_str(),
                     o.to.text().c_str());
        return 1;
    }
    link.run();
    return 0;
}
