#pragma once
// The relay as a running service: the core behind an ENet host on its own thread. The server
// program starts one with the configured address; load tests start one in-process.
#include <memory>
#include <mutex>
#include <string>

#include "server/relay/enet_host.h"
#include "server/relay/relay_core.h"

namespace dv::server::relay {

struct RelayServiceSettings {
    std::string address = "127.0.0.1:0";  // ":0" picks a free port
    std::size_t maxPeers = 4000;
    RelaySettings relay;
};

class RelayService {
  public:
    ~RelayService();
    // "127.0.0.1:PORT" as bound.
    std::string address() const { return host_.boundAddress(); }
    std::uint16_t port() const { return host_.port(); }
    // Closes every connection with the shutdown cause and stops the thread. Idempotent.
    void stop();

    struct Snapshot {
        RelayStats stats;
        std::size_t peers = 0;
        std::size_t rooms = 0;
        double cpuSeconds = 0;  // used by the service thread so far
    };
    // Counters as the service thread last reported them (every 50 ms).
    Snapshot snapshot() const;

  private:
    friend dv::Expected<std::unique_ptr<RelayService>, std::string> startService(const RelayServiceSettings&);
    explicit RelayService(const RelaySettings& settings) : core_(settings, host_) {}

    EnetServiceHost host_;
    RelayCore core_;
    mutable std::mutex snapshotMutex_;
    Snapshot snapshot_;
};

// Binds and starts; the reason when the address cannot be bound.
dv::Expected<std::unique_ptr<RelayService>, std::string> startService(const RelayServiceSettings& settings);

}  // namespace dv::server::relay
