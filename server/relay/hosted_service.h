#pragma once
// A transport-free service core run behind an EnetServiceHost on its own thread: the one shape
// the relay and the chat service share. A service names only what differs in a kind:
//
//   struct RelayKind {
//       static constexpr const char* kName = "relay";  // its error prefix, setting and endpoint
//       static constexpr PacketLimits kLimits = {...};  // what a peer may send (enet_host.h)
//       using Core = RelayCore;                        // built from (Settings, PeerLink&)
//       using Settings = RelaySettings;
//       struct Snapshot { ... };                       // the counters it reports
//       static Snapshot snapshotOf(const RelayCore&, const EnetServiceHost&);
//   };
//
// The core lives and runs on the service thread only; the snapshot is what that thread last
// copied out (every 50 ms), so any thread may read it.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "base/expected.h"
#include "server/relay/enet_host.h"

namespace dv::server::relay {

inline constexpr const char* kDefaultServiceAddress = "127.0.0.1:0";  // ":0" picks a free port

template <typename Kind>
struct ServiceSettings {
    std::string address = kDefaultServiceAddress;
    std::size_t maxPeers = 4000;
    typename Kind::Settings core;
};

template <typename Kind>
class HostedService {
  public:
    using Snapshot = typename Kind::Snapshot;

    // Binds and starts; the reason when the address cannot be bound.
    static dv::Expected<std::unique_ptr<HostedService>, std::string> start(const ServiceSettings<Kind>& settings) {
        std::unique_ptr<HostedService> service(new HostedService(settings.core));
        if (auto bound = service->host_.bind(settings.address, settings.maxPeers, Kind::kLimits); !bound)
            return dv::unexpected(std::string(Kind::kName) + ": " + bound.error());
        HostedService* raw = service.get();
        raw->host_.start(
            raw->core_, [raw] { raw->core_.shutdown(); },
            [raw] {
                std::lock_guard lock(raw->snapshotMutex_);
                raw->snapshot_ = Kind::snapshotOf(raw->core_, raw->host_);
            });
        return service;
    }

    ~HostedService() { stop(); }
    HostedService(const HostedService&) = delete;
    HostedService& operator=(const HostedService&) = delete;

    // "127.0.0.1:PORT" as bound.
    std::string address() const { return host_.boundAddress(); }
    std::uint16_t port() const { return host_.port(); }
    // Closes every connection with the shutdown cause and stops the thread. Idempotent.
    void stop() { host_.stop(); }
    // Runs `fn` with the core on the service thread at its next pass (from any thread).
    void post(std::function<void(typename Kind::Core&)> fn) {
        host_.post([this, fn = std::move(fn)] { fn(core_); });
    }
    Snapshot snapshot() const {
        std::lock_guard lock(snapshotMutex_);
        return snapshot_;
    }

  private:
    explicit HostedService(const typename Kind::Settings& settings) : core_(settings, host_) {}

    EnetServiceHost host_;
    typename Kind::Core core_;
    mutable std::mutex snapshotMutex_;
    Snapshot snapshot_;
};

template <typename Kind>
dv::Expected<std::unique_ptr<HostedService<Kind>>, std::string> startService(const ServiceSettings<Kind>& settings) {
    return HostedService<Kind>::start(settings);
}

}  // namespace dv::server::relay
