#pragma once
// The relay on several cores: N workers, each a RelayService (its own thread, ENet host and port,
// its own rooms), sharing one directory (directory.h) so names, join by name and friend lookup
// reach over all of them. A room's messages never leave its worker's thread. The first worker
// binds the configured address, the others free ports on its host (the ports next to a
// configured one are often another service's).
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "base/expected.h"
#include "server/relay/memory_directory.h"
#include "server/relay/relay_service.h"

namespace dv::server::relay {

// The cores of this machine, 1 to 8.
std::size_t defaultRelayWorkers();

struct RelayWorkersSettings {
    RelayServiceSettings service;  // each worker's; its address is the first worker's
    std::size_t workers = 1;
    RelayDirectory* directory = nullptr;  // shared with other processes; null: one of its own
    // The first worker's address as clients are told it ("": as bound); the others are told
    // its host with their own ports (a proxy or NAT in front forwards each port as it is).
    std::string publicAddress;
};

// Players a worker takes before tickets without a room go to the next one: searchers for a
// random room meet only on one worker, so they are pooled rather than spread.
inline constexpr std::size_t kFillConnections = 1000;

class RelayWorkers {
  public:
    static dv::Expected<std::unique_ptr<RelayWorkers>, std::string> start(const RelayWorkersSettings& settings);
    ~RelayWorkers();
    RelayWorkers(const RelayWorkers&) = delete;
    RelayWorkers& operator=(const RelayWorkers&) = delete;

    std::size_t size() const { return workers_.size(); }
    RelayService& worker(std::size_t i) { return *workers_[i]; }
    std::vector<std::string> addresses() const;  // as bound
    // The worker a player is sent to, as clients are told it: the one that holds the room (in
    // this process or another sharing the directory), else the one of ours its name falls to
    // (so every ticket for a room not yet made names the same worker); with no room, the first
    // of ours below kFillConnections, else ours with the fewest connections.
    std::string addressFor(const std::string& room) const;
    // Every worker's counters added up (CPU seconds too: each worker's own thread).
    RelayKind::Snapshot snapshot() const;
    void stop();

  private:
    RelayWorkers() = default;
    MemoryDirectory ownDirectory_;
    RelayDirectory* directory_ = nullptr;
    WorkerId firstWorker_ = 0;  // our workers are firstWorker_ .. firstWorker_ + size() - 1
    std::vector<std::unique_ptr<RelayService>> workers_;
    std::vector<std::string> told_;  // each worker's address as clients are told it
};

}  // namespace dv::server::relay
