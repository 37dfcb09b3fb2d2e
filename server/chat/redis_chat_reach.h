#pragma once
// The chat's reach (chat_reach.h) over Redis, shared by every dashvale-server process given the
// same --directory. Each process draws a number, leased as the relay's workers are
// (server/redis/redis_leases.h), subscribes to its own channel, and notes in Redis which users
// it holds; a message is published to the channel of each other process that holds its
// recipient, in one script, so nothing is sent where nobody listens. A process that dies stops
// renewing its lease and its users count as gone when it runs out.
//
// The chat's thread only queues work here: one thread of this class does the Redis calls in
// order (a user's arrival before its departure). When Redis is away, messages for other
// processes are dropped (logged once per outage by the connection) and the chat goes on for
// the users of this process; when Redis comes back without our entries we write them again.
//
// Keys (prefix "dv:chat:"): process:P (lease), user:USER (hash: a field P per process holding
// the user), channel to:P. User ids and message bytes travel as separate arguments.
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "base/expected.h"
#include "server/chat/chat_reach.h"
#include "server/redis/redis_connection.h"
#include "server/redis/redis_leases.h"
#include "server/redis/redis_subscriber.h"

namespace dv::server::chat {

class RedisChatReach final : public ChatReach {
  public:
    using Arrival = std::function<void(protocol::chat::PrivateMessage)>;
    // Messages that wait for Redis at most; more are dropped (a user's arrival or departure never).
    static constexpr std::size_t kMostWaiting = 10000;

    static dv::Expected<std::unique_ptr<RedisChatReach>, std::string> connect(const redis::RedisEndpoint& endpoint,
                                                                                double leaseSeconds = 10);
    // Does the queued work, then gives up what this process held.
    ~RedisChatReach() override;

    // Starts hearing messages for users here; `arrival` runs on the subscriber's thread.
    // Returns once subscribed. stopListening() ends it (before what `arrival` reaches goes).
    void listen(Arrival arrival);
    void stopListening();

    void userHere(const std::string& userId) override;
    void userGone(const std::string& userId) override;
    void passOn(const protocol::chat::PrivateMessage& message) override;

  private:
    RedisChatReach(std::unique_ptr<redis::RedisConnection> redis, std::chrono::milliseconds lease);
    void enqueue(std::function<void()> job, bool droppable);
    void work();
    void writeAgain();

    std::unique_ptr<redis::RedisConnection> redis_;
    std::string process_;  // our number, as text
    std::mutex usersMutex_;  // the users here and the Redis writes that match them
    std::set<std::string> users_;
    std::mutex queueMutex_;
    std::condition_variable queued_;
    std::deque<std::function<void()>> queue_;
    std::size_t droppable_ = 0;  // messages in the queue
    bool stopping_ = false;
    std::unique_ptr<redis::RedisSubscriber> subscriber_;
    std::unique_ptr<redis::RedisLeases> leases_;
    std::thread worker_;
};

}  // namespace dv::server::chat
