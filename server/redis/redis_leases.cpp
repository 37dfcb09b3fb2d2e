/*
 * Keeps a map of held keys that one thread writes again, with a fresh expiry, every third of a
 * lease. hold() and that thread share the map under mutex_, which is released before Redis is
 * spoken to.
 */
#include "server/redis/redis_leases.h"

#include <algorithm>

namespace dv::server::redis {

RedisLeases::RedisLeases(RedisConnection& redis, std::chrono::milliseconds lease, std::function<void()> onLost)
    : redis_(redis), lease_(std::max(lease, std::chrono::milliseconds(300))), onLost_(std::move(onLost)) {
    renewer_ = std::thread([this] { renew(); });
}

RedisLeases::~RedisLeases() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Joined before the DEL, so no renewal can set a key again after it is deleted.
    renewer_.join();
    Command del = {"DEL"};
    for (auto& [key, value] : held_) del.push_back(key);
    if (del.size() > 1) redis_.command(del);
}

void RedisLeases::hold(const std::string& key, const std::string& value) {
    {
        std::lock_guard lock(mutex_);
        held_[key] = value;
    }
    redis_.command({"SET", key, value, "PX", std::to_string(lease_.count())});
}

void RedisLeases::renew() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, lease_ / 3, [&] { return stopping_; })) {
        std::vector<Command> sets;
        // GET makes SET answer with the key's previous value: nil means the key was gone, though
        // this SET has just put it back.
        for (auto& [key, value] : held_) sets.push_back({"SET", key, value, "PX", std::to_string(lease_.count()), "GET"});
        lock.unlock();
        bool lost = false;
        for (auto& reply : redis_.pipeline(sets)) lost = lost || (reply && reply.isNil());
        // Runs with mutex_ released, so the callback can call hold() without deadlock.
        if (lost && onLost_) onLost_();
        lock.lock();
    }
}

}  // namespace dv::server::redis
