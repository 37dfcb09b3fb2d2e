#pragma once
// What the relay's load programs (relay_load, enet_echo) share: the tally each client thread
// keeps, percentiles, and a loopback ENet host with room for bursts.
#include <enet/enet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

namespace dv::bench {

using Clock = std::chrono::steady_clock;

inline double secondsSince(Clock::time_point t) {
    return std::chrono::duration<double>(Clock::now() - t).count();
}

inline double percentile(std::vector<double>& v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    auto i = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

struct LoadTally {
    std::uint64_t delivered = 0;    // calls and stream entries received while measuring
    std::uint64_t callsSent = 0;    // during the measured window
    std::uint64_t receiptsDue = 0;  // receipts due for them (players in the room when sent)
    std::uint64_t receipts = 0;     // receipts of those calls, until the drain ends
    std::uint64_t datagramsIn = 0;  // UDP datagrams the clients took in while measuring
    std::vector<double> latencyUs;  // each call's round trip back to its sender

    void add(const LoadTally& t) {
        delivered += t.delivered;
        callsSent += t.callsSent;
        receiptsDue += t.receiptsDue;
        receipts += t.receipts;
        datagramsIn += t.datagramsIn;
        latencyUs.insert(latencyUs.end(), t.latencyUs.begin(), t.latencyUs.end());
    }
    long long lost() const { return static_cast<long long>(receiptsDue) - static_cast<long long>(receipts); }
};

// The datagrams a client host takes in while the run measures, into its thread's tally.
class MeasuredWindow {
  public:
    // Called every pass; true on the first pass of the window (when the clients start their
    // schedules).
    bool update(const ENetHost* host, bool measuring, LoadTally& tally) {
        if (measuring && !began_) {
            atStart_ = host->totalReceivedPackets;
            began_ = true;
            return true;
        }
        if (began_ && !ended_ && !measuring) {
            tally.datagramsIn = host->totalReceivedPackets - atStart_;
            ended_ = true;
        }
        return false;
    }

  private:
    bool began_ = false, ended_ = false;
    enet_uint32 atStart_ = 0;
};

// A host of `peers` (at `address`, or a client host when null) whose socket buffers hold the
// bursts of a busy pass (the kernel caps them at net.core.rmem_max/wmem_max).
inline ENetHost* createLoadHost(const ENetAddress* address, std::size_t peers) {
    ENetHost* host = enet_host_create(address, peers, 2, 0, 0);
    if (!host) return nullptr;
    enet_socket_set_option(host->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
    enet_socket_set_option(host->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
    return host;
}

}  // namespace dv::bench
