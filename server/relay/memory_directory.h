#pragma once
// The relay directory (directory.h) of one process: maps behind one mutex. Every call is a
// join, a leave or a lookup, never a message, so one lock is no contention.
#include <map>
#include <mutex>
#include <unordered_map>

#include "server/relay/directory.h"

namespace dv::server::relay {

class MemoryDirectory final : public RelayDirectory {
  public:
    bool claimRoom(const std::string& room, WorkerId worker) override;
    void releaseRoom(const std::string& room, WorkerId worker) override;
    std::optional<WorkerId> roomWorker(const std::string& room) const override;
    void playerArrived(const std::string& userId, WorkerId worker) override;
    void playerLeft(const std::string& userId, WorkerId worker) override;
    void playerInRoom(const std::string& userId, WorkerId worker, const std::string& room) override;
    PlayerPlace findPlayer(const std::string& userId) const override;
    std::size_t connectionsOn(WorkerId worker) const override;

  private:
    struct OnWorker {
        std::size_t connections = 0;
        std::string room;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, WorkerId> rooms_;
    std::unordered_map<std::string, std::map<WorkerId, OnWorker>> players_;
    std::unordered_map<WorkerId, std::size_t> connections_;
};

}  // namespace dv::server::relay
