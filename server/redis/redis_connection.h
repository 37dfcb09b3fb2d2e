#pragma once
// A process's way to Redis, for every thread of it that calls: each call borrows a link for its
// round trip, and a new link is made when all are busy, so threads calling at once (the relay's
// workers) do not wait on each other (bench/redis_directory: one shared link serialises them at
// ~16k calls a second, waits growing with each thread; separate links take ~3 times as many).
// Commands go as argument vectors, each argument sent apart and binary-safe, so a room name or a
// user id from a client is only ever data.
//
// A lost link is made again by the next call (the idle ones go with it: they met the same
// fate). While Redis cannot be reached, calls fail at once (an empty reply) and a new link is
// tried at most every kRetryMillis, so a service thread never waits out a connect timeout per
// call; the outage and the recovery are each logged once.
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/expected.h"
#include "server/redis/redis_endpoint.h"

struct redisContext;
struct redisReply;

namespace dv::server::redis {

class RedisReply {
  public:
    RedisReply() = default;
    explicit RedisReply(redisReply* reply);
    // False when the call failed: no connection, or Redis answered an error.
    explicit operator bool() const { return reply_ != nullptr; }
    bool isNil() const;
    std::string text() const;     // a string or status answer; "" otherwise
    long long integer() const;    // an integer answer; 0 otherwise
    std::size_t size() const;     // an array's elements
    RedisReply element(std::size_t i) const;  // shares the whole reply

  private:
    std::shared_ptr<redisReply> reply_;
    const redisReply* at_ = nullptr;  // this element of reply_ (the whole reply when top level)
};

using Command = std::vector<std::string>;

// Connects to Redis and answers PING, or says why not (a wrong password, nothing listening).
dv::Expected<redisContext*, std::string> dialRedis(const RedisEndpoint& endpoint);

class RedisConnection {
  public:
    static constexpr int kRetryMillis = 500;

    // Fails when Redis cannot be reached now: a process that is told to share state does not
    // start without it. `tag` names the subsystem in the log lines.
    static dv::Expected<std::unique_ptr<RedisConnection>, std::string> open(const RedisEndpoint& endpoint,
                                                                              std::string tag);
    ~RedisConnection();
    RedisConnection(const RedisConnection&) = delete;
    RedisConnection& operator=(const RedisConnection&) = delete;

    RedisReply command(const Command& args);
    // Several commands in one round trip; one reply each, in order (all empty on a lost link).
    std::vector<RedisReply> pipeline(const std::vector<Command>& commands);
    const RedisEndpoint& endpoint() const { return endpoint_; }

  private:
    RedisConnection(RedisEndpoint endpoint, std::string tag) : endpoint_(std::move(endpoint)), tag_(std::move(tag)) {}
    redisContext* borrow();  // null while Redis cannot be reached
    void giveBack(redisContext* link);

    RedisEndpoint endpoint_;
    std::string tag_;
    std::mutex mutex_;  // the idle links and the outage's state
    std::vector<redisContext*> idle_;
    bool down_ = false;  // an outage has been logged
    std::chrono::steady_clock::time_point retryAt_{};
};

}  // namespace dv::server::redis
