#pragma once
// Peers that connect must show their ticket within a time; both the relay and the chat service
// keep the waiting peers in connect order, so the scan stops at the first one still in time.
#include <cstddef>
#include <vector>

#include "protocol/transport.h"

namespace dv::server::relay {

// Removes from `awaiting` every peer that is gone, authenticated or late, and returns the late
// ones (to be closed). `peers` maps a peer id to a record with `authenticated` and `connectedAt`.
template <typename PeerMap>
std::vector<protocol::PeerId> takeLatePeers(std::vector<protocol::PeerId>& awaiting, const PeerMap& peers,
                                            double now, double timeoutSeconds) {
    std::vector<protocol::PeerId> late;
    std::size_t done = 0;
    for (; done < awaiting.size(); ++done) {
        auto it = peers.find(awaiting[done]);
        if (it == peers.end() || it->second.authenticated) continue;
        if (now - it->second.connectedAt <= timeoutSeconds) break;
        late.push_back(it->first);
    }
    awaiting.erase(awaiting.begin(), awaiting.begin() + static_cast<std::ptrdiff_t>(done));
    return late;
}

}  // namespace dv::server::relay
