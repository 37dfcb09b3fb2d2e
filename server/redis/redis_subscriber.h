#pragma once
// One channel's messages, heard on a thread and a connection of its own (a subscribed
// connection can do nothing else). A lost connection is made again and the channel subscribed
// anew; what was published meanwhile is not heard (Redis keeps no messages for a subscriber).
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "server/redis/redis_endpoint.h"

struct redisContext;

namespace dv::server::redis {

class RedisSubscriber {
  public:
    using Handler = std::function<void(std::string payload)>;  // runs on the subscriber's thread

    // Returns once the channel is subscribed (or after two seconds of trying, to go on trying).
    RedisSubscriber(RedisEndpoint endpoint, std::string channel, std::string tag, Handler handler);
    ~RedisSubscriber();
    RedisSubscriber(const RedisSubscriber&) = delete;
    RedisSubscriber& operator=(const RedisSubscriber&) = delete;

  private:
    void run();
    bool listen(::redisContext* c);
    void subscribed();

    RedisEndpoint endpoint_;
    std::string channel_;
    std::string tag_;
    Handler handler_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::condition_variable changed_;
    bool subscribed_ = false;
    std::thread thread_;
};

}  // namespace dv::server::redis
