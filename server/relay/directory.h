#pragma once
// Where the relay's rooms and players are when it runs several workers (each with its own ENet
// host and its own rooms). A worker claims a room name before it makes the room, so a name is
// one room over all workers, and says which players it holds and in which room, so a join by
// name or a friend lookup on any worker finds a room or a player on another. The backend asks it
// which worker a ticket should send a player to.
//
// The interface speaks only of names, user ids and worker numbers, each call one small
// operation, so a shared store (Redis: a hash per room, a hash per player) can stand in for the
// in-process one when workers become processes. Calls come from every worker's thread.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace dv::server::relay {

using WorkerId = std::uint32_t;

struct PlayerPlace {
    bool online = false;
    std::string room;  // "" when in no room
};

class RelayDirectory {
  public:
    virtual ~RelayDirectory() = default;

    // Takes a room name for a worker: true when the name is now the worker's (or already was),
    // false when another worker holds it.
    virtual bool claimRoom(const std::string& room, WorkerId worker) = 0;
    // Lets a name go; only the worker that holds it can.
    virtual void releaseRoom(const std::string& room, WorkerId worker) = 0;
    virtual std::optional<WorkerId> roomWorker(const std::string& room) const = 0;

    // A player's connections on a worker (a player may hold more than one), and the room of one
    // of them ("" none).
    virtual void playerArrived(const std::string& userId, WorkerId worker) = 0;
    virtual void playerLeft(const std::string& userId, WorkerId worker) = 0;
    virtual void playerInRoom(const std::string& userId, WorkerId worker, const std::string& room) = 0;
    // Online on any worker; its room when one of its connections is in one.
    virtual PlayerPlace findPlayer(const std::string& userId) const = 0;
    // Connections a worker holds, for placing new players.
    virtual std::size_t connectionsOn(WorkerId worker) const = 0;

    // Worker numbers are unique over every process that shares the directory: a process takes
    // `count` new ones at start (the first is returned), then says where each listens, so a
    // ticket for a room held by another process names that process's worker.
    virtual WorkerId reserveWorkers(std::size_t count) = 0;
    virtual void workerListening(WorkerId worker, const std::string& address) = 0;
    // "" when the worker is unknown or gone.
    virtual std::string workerAddress(WorkerId worker) const = 0;
};

}  // namespace dv::server::relay
