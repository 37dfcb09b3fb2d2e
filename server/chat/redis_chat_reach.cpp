#include "server/chat/redis_chat_reach.h"

#include <random>

#include "engine/log.h"
#include "protocol/message.h"

namespace dv::server::chat {

namespace {
const std::string kPrefix = "dv:chat:";
const std::string kLeasePrefix = kPrefix + "process:";
const std::string kChannelPrefix = kPrefix + "to:";

std::string userKey(const std::string& userId) { return kPrefix + "user:" + userId; }

// KEYS[1] the recipient's hash; ARGV: our number, the lease and channel prefixes, the message.
// A process whose lease is gone is struck from the hash instead.
const char* kPassOn = R"(
local n = 0
for _, p in ipairs(redis.call('HKEYS', KEYS[1])) do
  if p ~= ARGV[1] then
    if redis.call('EXISTS', ARGV[2] .. p) == 1 then
      redis.call('PUBLISH', ARGV[3] .. p, ARGV[4])
      n = n + 1
    else
      redis.call('HDEL', KEYS[1], p)
    end
  end
end
return n)";
}  // namespace

RedisChatReach::RedisChatReach(std::unique_ptr<redis::RedisConnection> redis, std::chrono::milliseconds lease)
    : redis_(std::move(redis)) {
    std::random_device seed;
    std::mt19937_64 pick((static_cast<std::uint64_t>(seed()) << 32) | seed());
    std::string ms = std::to_string(lease.count());
    do {
        process_ = std::to_string(pick() >> 1);
        // Taken only when no process holds it; without Redis now the number stays ours alone
        // (63 random bits) and its lease is written once Redis answers.
    } while (redis_->command({"SET", kLeasePrefix + process_, "", "PX", ms, "NX"}).isNil());
    leases_ = std::make_unique<redis::RedisLeases>(*redis_, lease, [this] { writeAgain(); });
    leases_->hold(kLeasePrefix + process_, "");
    worker_ = std::thread([this] { work(); });
}

dv::Expected<std::unique_ptr<RedisChatReach>, std::string> RedisChatReach::connect(const redis::RedisEndpoint& endpoint,
                                                                                     double leaseSeconds) {
    auto redis = redis::RedisConnection::open(endpoint, "chat");
    if (!redis) return dv::unexpected("chat: " + redis.error());
    auto lease = std::chrono::milliseconds(static_cast<long long>(leaseSeconds * 1000));
    return std::unique_ptr<RedisChatReach>(new RedisChatReach(std::move(*redis), lease));
}

RedisChatReach::~RedisChatReach() {
    stopListening();
    {
        std::lock_guard lock(queueMutex_);
        stopping_ = true;
    }
    queued_.notify_all();
    worker_.join();
    leases_.reset();  // our lease goes: other processes no longer publish to us
    std::vector<redis::Command> dels;
    for (auto& user : users_) dels.push_back({"HDEL", userKey(user), process_});
    redis_->pipeline(dels);
}

void RedisChatReach::listen(Arrival arrival) {
    subscriber_ = std::make_unique<redis::RedisSubscriber>(
        redis_->endpoint(), kChannelPrefix + process_, "chat", [arrival = std::move(arrival)](std::string payload) {
            protocol::chat::PrivateMessage m;
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(payload.data()), payload.size());
            if (protocol::typeOf(bytes) != static_cast<std::uint8_t>(protocol::chat::Type::PrivateMessage) ||
                !protocol::decode(bytes, m)) {
                dv::log::warning("chat", "an unreadable message from another process, dropped");
                return;
            }
            arrival(std::move(m));
        });
}

void RedisChatReach::stopListening() {
    subscriber_.reset();
}

void RedisChatReach::userHere(const std::string& userId) {
    enqueue([this, userId] {
        std::lock_guard lock(usersMutex_);
        users_.insert(userId);
        redis_->command({"HSET", userKey(userId), process_, "1"});
    }, false);
}

void RedisChatReach::userGone(const std::string& userId) {
    enqueue([this, userId] {
        std::lock_guard lock(usersMutex_);
        users_.erase(userId);
        redis_->command({"HDEL", userKey(userId), process_});
    }, false);
}

void RedisChatReach::passOn(const protocol::chat::PrivateMessage& message) {
    auto bytes = protocol::encode(message);
    std::string payload(bytes.begin(), bytes.end());
    enqueue([this, recipient = message.recipient, payload = std::move(payload)] {
        redis_->command({"EVAL", kPassOn, "1", userKey(recipient), process_, kLeasePrefix, kChannelPrefix, payload});
    }, true);
}

void RedisChatReach::enqueue(std::function<void()> job, bool droppable) {
    {
        std::lock_guard lock(queueMutex_);
        if (droppable && droppable_ >= kMostWaiting) return;  // Redis is far behind: dropped, as for a user not connected
        droppable_ += droppable;
        queue_.push_back([this, job = std::move(job), droppable] {
            job();
            if (droppable) {
                std::lock_guard lock(queueMutex_);
                --droppable_;
            }
        });
    }
    queued_.notify_one();
}

// Runs the queue in order; on a stop, what is queued still runs.
void RedisChatReach::work() {
    std::unique_lock lock(queueMutex_);
    for (;;) {
        queued_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;
        auto job = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

// Redis forgot our lease (the renewal wrote it again): our users go back too.
void RedisChatReach::writeAgain() {
    std::lock_guard lock(usersMutex_);
    std::vector<redis::Command> writes;
    for (auto& user : users_) writes.push_back({"HSET", userKey(user), process_, "1"});
    redis_->pipeline(writes);
    dv::log::warning("chat", "redis had lost our entries; wrote {} users again", users_.size());
}

}  // namespace dv::server::chat
