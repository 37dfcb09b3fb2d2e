/*
 * Tracks which worker holds each room and where each user is connected, in plain maps that every
 * method reads or changes under one mutex held for the whole call. playerArrived creates the
 * user-and-worker entry that playerInRoom and playerLeft look up, so those two do nothing for a
 * pair that never arrived.
 */
#include "server/relay/memory_directory.h"

namespace dv::server::relay {

bool MemoryDirectory::claimRoom(const std::string& room, WorkerId worker) {
    std::lock_guard lock(mutex_);
    // try_emplace leaves an existing holder in place, so the comparison decides: if worker 3 holds
    // the room, a repeated claim by 3 succeeds and one by 4 fails, changing nothing.
    return rooms_.try_emplace(room, worker).first->second == worker;
}

void MemoryDirectory::releaseRoom(const std::string& room, WorkerId worker) {
    std::lock_guard lock(mutex_);
    if (auto it = rooms_.find(room); it != rooms_.end() && it->second == worker) rooms_.erase(it);
}

std::optional<WorkerId> MemoryDirectory::roomWorker(const std::string& room) const {
    std::lock_guard lock(mutex_);
    auto it = rooms_.find(room);
    if (it == rooms_.end()) return std::nullopt;
    return it->second;
}

void MemoryDirectory::playerArrived(const std::string& userId, WorkerId worker) {
    std::lock_guard lock(mutex_);
    ++players_[userId][worker].connections;
    ++connections_[worker];
}

void MemoryDirectory::playerLeft(const std::string& userId, WorkerId worker) {
    std::lock_guard lock(mutex_);
    auto player = players_.find(userId);
    if (player == players_.end()) return;
    auto on = player->second.find(worker);
    if (on == player->second.end()) return;
    // Reached only when both lookups succeeded, so each decrement matches an earlier arrival and
    // the count cannot wrap below zero.
    --connections_[worker];
    // With two connections on one worker the first leave only lowers the count to 1; the second
    // removes the entry and its room. A user left with no worker goes too, because findPlayer
    // takes a present user as online.
    if (--on->second.connections == 0) player->second.erase(on);
    if (player->second.empty()) players_.erase(player);
}

void MemoryDirectory::playerInRoom(const std::string& userId, WorkerId worker, const std::string& room) {
    std::lock_guard lock(mutex_);
    auto player = players_.find(userId);
    if (player == players_.end()) return;
    if (auto on = player->second.find(worker); on != player->second.end()) on->second.room = room;
}

PlayerPlace MemoryDirectory::findPlayer(const std::string& userId) const {
    std::lock_guard lock(mutex_);
    PlayerPlace place;
    auto player = players_.find(userId);
    if (player == players_.end()) return place;
    place.online = true;
    // The map is ordered by worker number, so the lowest-numbered worker with a room wins.
    for (auto& [worker, on] : player->second)
        if (!on.room.empty()) {
            place.room = on.room;
            break;
        }
    return place;
}

std::size_t MemoryDirectory::connectionsOn(WorkerId worker) const {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(worker);
    return it == connections_.end() ? 0 : it->second;
}

WorkerId MemoryDirectory::reserveWorkers(std::size_t count) {
    std::lock_guard lock(mutex_);
    WorkerId first = nextWorker_;
    // Numbers are handed out in consecutive runs: from 0, reserving 3 returns 0, and the next call
    // returns 3.
    nextWorker_ += static_cast<WorkerId>(count);
    return first;
}

void MemoryDirectory::workerListening(WorkerId worker, const std::string& address) {
    std::lock_guard lock(mutex_);
    addresses_[worker] = address;
}

std::string MemoryDirectory::workerAddress(WorkerId worker) const {
    std::lock_guard lock(mutex_);
    auto it = addresses_.find(worker);
    return it == addresses_.end() ? std::string() : it->second;
}

MemoryDirectory::Held MemoryDirectory::held() const {
    std::lock_guard lock(mutex_);
    Held out;
    for (auto& [room, worker] : rooms_) out.rooms.emplace_back(room, worker);
    for (auto& [userId, workers] : players_)
        for (auto& [worker, on] : workers) out.players.push_back({userId, worker, on.connections, on.room});
    return out;
}

}  // namespace dv::server::relay
