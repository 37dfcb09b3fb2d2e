#pragma once
// Keys that live only while this process does: each is set with an expiry of one lease and a
// thread here sets it again three times a lease, so a late renewal or two still keeps it. A
// process that dies stops renewing, and what it held counts as gone once its keys expire; one
// that stops cleanly deletes them at once.
//
// A renewal that finds its key gone means Redis forgot it (a restart without saved data, a
// flush) or this process was cut off longer than a lease: `onLost` runs then (on the renewing
// thread) so the owner writes what it holds again.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "server/redis/redis_connection.h"

namespace dv::server::redis {

class RedisLeases {
  public:
    // `onLost` re-writes what the owner holds (it may be empty).
    RedisLeases(RedisConnection& redis, std::chrono::milliseconds lease, std::function<void()> onLost);
    ~RedisLeases();
    RedisLeases(const RedisLeases&) = delete;
    RedisLeases& operator=(const RedisLeases&) = delete;

    // Sets the key to `value` for one lease now and keeps renewing it.
    void hold(const std::string& key, const std::string& value);
    std::chrono::milliseconds lease() const { return lease_; }

  private:
    void renew();

    RedisConnection& redis_;
    std::chrono::milliseconds lease_;
    std::function<void()> onLost_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, std::string> held_;
    std::thread renewer_;
};

}  // namespace dv::server::redis
