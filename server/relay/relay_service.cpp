/*
 * Binds and starts a relay core behind its host, and serves its counters from a locked copy.
 */
#include "server/relay/relay_service.h"

namespace dv::server::relay {

dv::Expected<std::unique_ptr<RelayService>, std::string> startService(const RelayServiceSettings& settings) {
    std::unique_ptr<RelayService> service(new RelayService(settings.relay));
    // On failure the destructor still runs stop(), on a host that was never started.
    if (auto bound = service->host_.bind(settings.address, settings.maxPeers); !bound)
        return dv::unexpected("relay: " + bound.error());
    // The callbacks keep this pointer; it stays valid when the unique_ptr moves to the caller.
    RelayService* raw = service.get();
    raw->host_.start(
        raw->core_, [raw] { raw->core_.shutdown(); },
        [raw] {
            std::lock_guard lock(raw->snapshotMutex_);
            raw->snapshot_ = {raw->core_.stats(), raw->core_.peerCount(), raw->core_.roomCount(),
                              raw->host_.cpuSeconds()};
        });
    return service;
}

RelayService::~RelayService() {
    stop();
}

void RelayService::stop() {
    host_.stop();
}

RelayService::Snapshot RelayService::snapshot() const {
    // Takes the same lock as the refresh callback, so no half-written set is returned.
    std::lock_guard lock(snapshotMutex_);
    return snapshot_;
}

}  // namespace dv::server::relay
