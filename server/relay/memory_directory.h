#pragma once
// The relay directory (directory.h) of one process: maps behind one mutex. Every call is a
// join, a leave or a lookup, never a message, so one lock is no contention.
#include <map>
#include <mutex>
#include <unordered_map>
#include <vector>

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
    WorkerId reserveWorkers(std::size_t count) override;
    void workerListening(WorkerId worker, const std::string& address) override;
    std::string workerAddress(WorkerId worker) const override;

    // Everything held, for a shared directory that writes its own entries again.
    struct Held {
        std::vector<std::pair<std::string, WorkerId>> rooms;
        struct Player {
            std::string userId;
            WorkerId worker = 0;
            std::size_t connections = 0;
            std::string room;
        };
        std::vector<Player> players;
    };
    Held held() const;

  private:
    struct OnWorker {
        std::size_t connections = 0;
        std::string room;
    };
    mutable std::mutex mutex_;
    std::unordered_map<std::string, WorkerId> rooms_;
    std::unordered_map<std::string, std::map<WorkerId, OnWorker>> players_;
    std::unordered_map<WorkerId, std::size_t> connections_;
    std::unordered_map<WorkerId, std::string> addresses_;
    WorkerId nextWorker_ = 0;
};

}  // namespace dv::server::relay
