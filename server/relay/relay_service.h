#pragma once
// The relay as a running service: the core behind an ENet host on its own thread
// (hosted_service.h). The server program starts one with the configured address; load tests
// start one in-process.
#include <cstddef>

#include "server/relay/hosted_service.h"
#include "server/relay/relay_core.h"

namespace dv::server::relay {

struct RelayKind {
    static constexpr const char* kName = "relay";
    // A peer may hold eight of the longest datagrams it may send in ENet's hands at once.
    static constexpr PacketLimits kLimits = {wire::kMaxReliableDatagram, wire::kMaxStreamDatagram,
                                             wire::kMaxMessage, 8 * wire::kMaxReliableDatagram};
    using Core = RelayCore;
    using Settings = RelaySettings;
    struct Snapshot {
        RelayStats stats;
        std::size_t peers = 0;
        std::size_t rooms = 0;
        double cpuSeconds = 0;  // used by the service thread so far
        std::uint64_t datagramsSent = 0;  // UDP datagrams, as ENet counts them
    };
    static Snapshot snapshotOf(const RelayCore& core, const EnetServiceHost& host) {
        return {core.stats(), core.peerCount(), core.roomCount(), host.cpuSeconds(), host.datagramsSent()};
    }
};

using RelayServiceSettings = ServiceSettings<RelayKind>;
using RelayService = HostedService<RelayKind>;

}  // namespace dv::server::relay
