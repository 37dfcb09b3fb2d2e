#pragma once
// What the relay core is told by its host: the backend's ticket key and the limits that keep one
// client from hurting the others.
#include <cstdint>
#include <functional>

#include "protocol/signed_token.h"
#include "server/relay/directory.h"

namespace dv::server::relay {

struct RelaySettings {
    protocol::PublicKey ticketKey;          // the backend's ticket signing key
    std::function<std::int64_t()> unixNow;  // ticket expiry clock; empty: the system clock
    // A peer must present its ticket within this. On a lossy link ENet may resend the connect and
    // the hello a few times at doubling intervals, which can pass 5 s; 10 s rarely.
    double authTimeoutSeconds = 10;
    // Flood control, per peer: a bucket of `messageBurst` datagrams refilled at `messageRate`
    // per second. An empty bucket drops datagrams; a debt beyond `floodKickDebt` disconnects.
    double messageRate = 200;
    double messageBurst = 400;
    double floodKickDebt = 400;
    // A room races while its members stream, and for `racingHoldSeconds` after the last stream;
    // a member of a racing room that is silent for `racingSilenceSeconds` (not a datagram, not
    // an acknowledgement) is gone, so the others do not see its runner stand still for long.
    double racingSilenceSeconds = 2.5;
    double racingHoldSeconds = 5;
    // What one room's buffer may hold (calls and instantiations kept for later joiners). A member
    // whose datagram would go beyond is disconnected as flooding: the game keeps a few dozen.
    std::size_t maxBufferedPerRoom = 4096;
    std::size_t maxBufferedBytesPerRoom = 256 * 1024;
    // Rooms the relay holds, and rooms one user id is in at once across its connections (a
    // player's second device, or a reconnect that overtakes its old connection's timeout).
    std::size_t maxRooms = 100000;
    std::size_t maxRoomsPerUser = 4;
    // With several workers (relay_workers.h): the directory they share and this one's number.
    // No directory: this core is the whole relay.
    RelayDirectory* directory = nullptr;
    WorkerId worker = 0;
};

}  // namespace dv::server::relay
