#pragma once
// The relay directory (directory.h) in Redis, shared by every dashvale-server process that is
// given the same --directory redis://HOST:PORT. Each call is one command or one short Lua
// script, so a room claim is atomic over all processes.
//
// A process that dies leaves entries behind; they must not hold a name for ever. Each worker
// has a lease (server/redis/redis_leases.h: its address, expiring unless renewed); an entry of a
// worker whose lease is gone counts as absent and is removed when met: a room of a dead worker
// can be claimed again, a player of one is not online there. Worker numbers are drawn at random
// and taken only while no lease has them, so a Redis that lost its data cannot hand a running
// process's numbers to a new one.
//
// What this process's workers hold is mirrored here (a MemoryDirectory): connection counts for
// placement and this process's own rooms are answered without Redis, and when Redis forgot our
// leases (a restart without saved data) every room and player of ours is written again.
//
// Keys (prefix "dv:relay:"): room:NAME (holder worker), player:USER (hash: c:W connections,
// r:W room on worker W), worker:W (lease). Room names and user ids come from clients: they only
// ever travel as separate, binary-safe arguments. The scripts read the lease of the worker an
// entry names, a key they are not handed: one Redis server (with replicas if wanted), not a
// cluster.
#include <chrono>
#include <memory>
#include <shared_mutex>

#include "base/expected.h"
#include "server/redis/redis_connection.h"
#include "server/redis/redis_leases.h"
#include "server/relay/directory.h"
#include "server/relay/memory_directory.h"

namespace dv::server::relay {

class RedisDirectory final : public RelayDirectory {
  public:
    static dv::Expected<std::unique_ptr<RedisDirectory>, std::string> connect(const redis::RedisEndpoint& endpoint,
                                                                                double leaseSeconds = 10);
    ~RedisDirectory() override;

    bool claimRoom(const std::string& room, WorkerId worker) override;
    void releaseRoom(const std::string& room, WorkerId worker) override;
    std::optional<WorkerId> roomWorker(const std::string& room) const override;
    void playerArrived(const std::string& userId, WorkerId worker) override;
    void playerLeft(const std::string& userId, WorkerId worker) override;
    void playerInRoom(const std::string& userId, WorkerId worker, const std::string& room) override;
    PlayerPlace findPlayer(const std::string& userId) const override;
    // This process's workers only (the others are not placed from here).
    std::size_t connectionsOn(WorkerId worker) const override;
    WorkerId reserveWorkers(std::size_t count) override;
    void workerListening(WorkerId worker, const std::string& address) override;
    std::string workerAddress(WorkerId worker) const override;

  private:
    RedisDirectory(std::unique_ptr<redis::RedisConnection> redis, std::chrono::milliseconds lease);
    void writeAgain();

    std::unique_ptr<redis::RedisConnection> redis_;
    // Every write to Redis and the mirror's matching change are made under this lock, shared
    // (workers call at once) but exclusive for a rewrite after Redis forgot us, which so never
    // brings back an entry a worker just gave up.
    mutable std::shared_mutex mutex_;
    MemoryDirectory ours_;
    redis::RedisLeases leases_;  // last: stops renewing before the rest goes
};

}  // namespace dv::server::relay
