/*
 * Runs one thread that dials Redis, subscribes to a channel and hands each message's payload to
 * the handler. run() owns the connection and dials again after a failure; listen() reads from it
 * until a stop or an error. The constructor waits on changed_ for the first confirmation, and the
 * destructor sets stopping_ and joins.
 */
#include "server/redis/redis_subscriber.h"

#include <hiredis/hiredis.h>
#include <poll.h>

#include <cerrno>

#include "engine/log.h"
#include "server/redis/redis_connection.h"

namespace dv::server::redis {

namespace {
constexpr int kPollMillis = 100;  // how soon a stop is seen
}

RedisSubscriber::RedisSubscriber(RedisEndpoint endpoint, std::string channel, std::string tag, Handler handler)
    : endpoint_(std::move(endpoint)), channel_(std::move(channel)), tag_(std::move(tag)), handler_(std::move(handler)) {
    thread_ = std::thread([this] { run(); });
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(2), [&] { return subscribed_; });
}

RedisSubscriber::~RedisSubscriber() {
    stopping_ = true;
    changed_.notify_all();
    thread_.join();
}

void RedisSubscriber::subscribed() {
    std::lock_guard lock(mutex_);
    subscribed_ = true;
    changed_.notify_all();
}

void RedisSubscriber::run() {
    // Remembers an outage across tries, so further failed dials stay out of the log until Redis
    // answers again.
    bool down = false;
    while (!stopping_) {
        auto dialled = dialRedis(endpoint_);
        if (dialled) {
            if (down) dv::log::info(tag_, "redis at {} answers again: listening anew", endpoint_.where());
            down = false;
            bool stopped = listen(*dialled);
            redisFree(*dialled);
            if (stopped) return;
            dv::log::warning(tag_, "redis subscription to {} lost", endpoint_.where());
        } else if (!down) {
            dv::log::warning(tag_, "redis: {}; nothing is heard from other processes until it answers",
                             dialled.error());
        }
        down = true;
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, std::chrono::milliseconds(RedisConnection::kRetryMillis), [&] { return stopping_.load(); });
    }
}

// True when it ended on a stop, false when the connection failed.
bool RedisSubscriber::listen(redisContext* c) {
    const char* argv[] = {"SUBSCRIBE", channel_.data()};
    // 9 is the length of "SUBSCRIBE"; with explicit lengths the channel name may hold any byte.
    std::size_t lens[] = {9, channel_.size()};
    if (redisAppendCommandArgv(c, 2, argv, lens) != REDIS_OK) return false;
    // One write may send only part of the command, so this repeats until the output buffer is
    // empty.
    for (int done = 0; !done;)
        if (redisBufferWrite(c, &done) != REDIS_OK) return false;
    while (!stopping_) {
        void* raw = nullptr;
        // Replies already read come first: one read can bring several messages, and poll would not
        // report those still in the reader's buffer.
        if (redisGetReplyFromReader(c, &raw) != REDIS_OK) return false;
        if (!raw) {
            pollfd pfd{c->fd, POLLIN, 0};
            int ready = ::poll(&pfd, 1, kPollMillis);
            // A signal that interrupts poll is no connection failure, and a timeout (0) only leads
            // back to the check of stopping_.
            if (ready < 0 && errno != EINTR) return false;
            if (ready > 0 && redisBufferRead(c) != REDIS_OK) return false;
            continue;
        }
        RedisReply reply(static_cast<redisReply*>(raw));
        // Confirmations and messages both have three elements: the kind, the channel, then a
        // subscription count or the payload.
        if (reply.size() != 3) continue;
        std::string kind = reply.element(0).text();
        if (kind == "subscribe") subscribed();
        if (kind == "message") handler_(reply.element(2).text());
    }
    return true;
}

}  // namespace dv::server::redis
