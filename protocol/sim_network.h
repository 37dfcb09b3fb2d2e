#pragma once
// An in-process network for tests: services listen on made-up addresses, clients connect to them,
// and every datagram waits in a queue until the test steps the network past its arrival time.
// Latency, jitter, loss and duplicates are drawn from one seeded generator, so a run repeats
// exactly. The reliable channel keeps order and loses nothing (a loss only delays it, as a
// retransmission would); the stream channel loses, duplicates and reorders, and — like ENet's
// sequenced channel — drops a datagram older than one already delivered unless told otherwise.
#include <cstdint>
#include <memory>
#include <string>

#include "protocol/transport.h"

namespace dv::protocol {

struct LinkConditions {
    double latency = 0.005;         // one way, seconds
    double jitter = 0;              // extra delay drawn from [0, jitter]
    double loss = 0;                // probability a datagram is lost (reliable: delayed instead)
    double duplicate = 0;           // probability a stream datagram arrives twice
    double retransmitDelay = 0.05;  // what one loss costs a reliable datagram
    bool sequencedStreams = true;   // drop stream datagrams older than the newest delivered
};

class SimNetwork {
  public:
    explicit SimNetwork(std::uint64_t seed = 1, LinkConditions conditions = {});
    ~SimNetwork();
    SimNetwork(const SimNetwork&) = delete;
    SimNetwork& operator=(const SimNetwork&) = delete;

    void setConditions(const LinkConditions& conditions);
    const LinkConditions& conditions() const;

    // A service at `address`: listen() gives the link its core sends through, attach() the
    // handler that hears its peers. Both stay valid for the network's life.
    PeerLink& listen(const std::string& address);
    void attach(const std::string& address, PeerHandler& handler);

    // A client end; connect() it to a listening address. It may outlive the network.
    std::unique_ptr<ClientTransport> openClient();

    // Advances time and delivers what is due: services hear their datagrams during the step,
    // clients find theirs at their next poll. Then every service gets onTick.
    void step(double seconds);
    double now() const;

    // The connection of this client drops without a word, as when a cable is pulled: the
    // service hears a disconnect, the client a disconnect with value 0 (timeout).
    bool cut(const ClientTransport& client);
    // Datagrams still on their way.
    std::size_t inFlight() const;

    struct Impl;

  private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace dv::protocol
