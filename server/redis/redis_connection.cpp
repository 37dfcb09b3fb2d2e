/*
 * Sends commands to Redis over a pool of hiredis links and wraps the answers in shared handles. A
 * call borrows a link, makes its round trip without holding the mutex and gives the link back,
 * where its err field decides whether it rejoins the pool or is freed along with the idle ones. A
 * new link must pass PING before it is used. Once the connection is open, the idle list, outage
 * flag and retry time are touched under the mutex.
 */
#include "server/redis/redis_connection.h"

#include <hiredis/hiredis.h>

#include "engine/log.h"

namespace dv::server::redis {

namespace {
// Splits into seconds and microseconds: 2500 ms becomes 2 s and 500000 us.
timeval millis(long ms) { return timeval{static_cast<time_t>(ms / 1000), static_cast<suseconds_t>(ms % 1000 * 1000)}; }

// The pointers refer into args, which must stay alive and unchanged while they are used. Clearing
// lens lets pipeline() reuse one vector.
std::vector<const char*> argvOf(const Command& args, std::vector<std::size_t>& lens) {
    std::vector<const char*> argv;
    lens.clear();
    for (auto& a : args) {
        argv.push_back(a.data());
        lens.push_back(a.size());
    }
    return argv;
}
}  // namespace

// Takes ownership of the hiredis tree, freed with the last handle on it. A top-level error is
// dropped at once, making the handle false; an error inside an array remains a true element with
// empty text().
RedisReply::RedisReply(redisReply* reply) : reply_(reply, [](redisReply* r) { freeReplyObject(r); }), at_(reply) {
    if (reply && reply->type == REDIS_REPLY_ERROR) {
        reply_.reset();
        at_ = nullptr;
    }
}

bool RedisReply::isNil() const { return at_ && at_->type == REDIS_REPLY_NIL; }

std::string RedisReply::text() const {
    if (!at_ || (at_->type != REDIS_REPLY_STRING && at_->type != REDIS_REPLY_STATUS)) return {};
    return std::string(at_->str, at_->len);
}

long long RedisReply::integer() const { return at_ && at_->type == REDIS_REPLY_INTEGER ? at_->integer : 0; }

std::size_t RedisReply::size() const { return at_ && at_->type == REDIS_REPLY_ARRAY ? at_->elements : 0; }

RedisReply RedisReply::element(std::size_t i) const {
    RedisReply out;
    // size() is 0 for a failed or non-array reply, so this test also keeps a null at_ from being
    // dereferenced.
    if (i >= size()) return out;
    out.reply_ = reply_;
    out.at_ = at_->element[i];
    return out;
}

// On success the caller owns the context and must release it with redisFree; the failure paths
// free it here.
dv::Expected<redisContext*, std::string> dialRedis(const RedisEndpoint& endpoint) {
    redisContext* c = redisConnectWithTimeout(endpoint.host.c_str(), endpoint.port, millis(2000));
    if (!c || c->err) {
        std::string why = c ? c->errstr : "out of memory";
        if (c) redisFree(c);
        return dv::unexpected("cannot reach redis at " + endpoint.where() + ": " + why);
    }
    // Applies to AUTH, PING and later commands: a longer stall fails the call and sets the link's
    // err.
    redisSetTimeout(c, millis(1000));
    auto ask = [&](std::vector<std::string> args) {
        std::vector<std::size_t> lens;
        auto argv = argvOf(args, lens);
        auto* r = static_cast<redisReply*>(redisCommandArgv(c, static_cast<int>(argv.size()), argv.data(), lens.data()));
        bool ok = r && r->type != REDIS_REPLY_ERROR;
        if (r) freeReplyObject(r);
        return ok;
    };
    if (!endpoint.password.empty() && !ask({"AUTH", endpoint.password})) {
        redisFree(c);
        return dv::unexpected("redis at " + endpoint.where() + " refused the password");
    }
    if (!ask({"PING"})) {
        redisFree(c);
        return dv::unexpected("redis at " + endpoint.where() + " does not answer (a password needed?)");
    }
    return c;
}

dv::Expected<std::unique_ptr<RedisConnection>, std::string> RedisConnection::open(const RedisEndpoint& endpoint,
                                                                                    std::string tag) {
    auto dialled = dialRedis(endpoint);
    if (!dialled) return dv::unexpected(dialled.error());
    std::unique_ptr<RedisConnection> c(new RedisConnection(endpoint, std::move(tag)));
    // The link that proved Redis reachable becomes the first idle one.
    c->idle_.push_back(*dialled);
    return c;
}

// Frees idle links only, so calls on other threads must have finished before destruction.
RedisConnection::~RedisConnection() {
    for (auto* link : idle_) redisFree(link);
}

redisContext* RedisConnection::borrow() {
    {
        std::lock_guard lock(mutex_);
        if (!idle_.empty()) {
            redisContext* link = idle_.back();
            idle_.pop_back();
            return link;
        }
        // Idle links are taken before this test, so the pause holds back new dials only.
        if (std::chrono::steady_clock::now() < retryAt_) return nullptr;
    }
    // Dialled without the mutex, since connecting can take seconds and other threads must still
    // borrow and return links. Several threads may dial at once.
    auto dialled = dialRedis(endpoint_);
    std::lock_guard lock(mutex_);
    if (!dialled) {
        retryAt_ = std::chrono::steady_clock::now() + std::chrono::milliseconds(kRetryMillis);
        if (!down_) dv::log::warning(tag_, "redis: {}; calls fail until it answers", dialled.error());
        down_ = true;
        return nullptr;
    }
    if (down_) dv::log::info(tag_, "redis at {} answers again", endpoint_.where());
    down_ = false;
    return *dialled;
}

void RedisConnection::giveBack(redisContext* link) {
    std::lock_guard lock(mutex_);
    // An error answered by Redis leaves err at 0, so a refused command doesn't cost the link.
    if (link->err == 0) {
        idle_.push_back(link);
        return;
    }
    if (!down_) dv::log::warning(tag_, "redis connection to {} lost: {}", endpoint_.where(), std::string(link->errstr));
    // retryAt_ is left alone, so the next call may dial without the pause.
    down_ = true;
    redisFree(link);
    for (auto* other : idle_) redisFree(other);
    idle_.clear();
}

namespace {
void logError(const std::string& tag, const redisReply* r) {
    if (r->type == REDIS_REPLY_ERROR) dv::log::warning(tag, "redis answered: {}", std::string(r->str, r->len));
}
}  // namespace

RedisReply RedisConnection::command(const Command& args) {
    std::vector<std::size_t> lens;
    auto argv = argvOf(args, lens);
    redisContext* link = borrow();
    if (!link) return {};
    auto* r = static_cast<redisReply*>(redisCommandArgv(link, static_cast<int>(argv.size()), argv.data(), lens.data()));
    // The reply is a separate allocation, so the link can go back before r is read.
    giveBack(link);
    if (!r) return {};
    // Must come before wrapping, because the RedisReply constructor frees an error reply.
    logError(tag_, r);
    return RedisReply(r);
}

std::vector<RedisReply> RedisConnection::pipeline(const std::vector<Command>& commands) {
    std::vector<RedisReply> out(commands.size());
    if (commands.empty()) return out;
    redisContext* link = borrow();
    if (!link) return out;
    std::vector<std::size_t> lens;
    bool sent = true;
    for (auto& args : commands) {
        auto argv = argvOf(args, lens);
        // This copies the command into the link's output buffer, so argv and lens can be rebuilt
        // for the next one.
        sent = sent && redisAppendCommandArgv(link, static_cast<int>(argv.size()), argv.data(), lens.data()) == REDIS_OK;
    }
    for (std::size_t i = 0; sent && i < out.size(); ++i) {
        void* r = nullptr;
        // The first call also writes out the buffered commands. Replies come back in command
        // order, so index i pairs them.
        if (redisGetReply(link, &r) != REDIS_OK) break;
        logError(tag_, static_cast<redisReply*>(r));
        out[i] = RedisReply(static_cast<redisReply*>(r));
    }
    // If the link fails after two of five replies, those two are discarded as well, though Redis
    // may already have run the commands.
    if (link->err) out.assign(commands.size(), RedisReply());
    giveBack(link);
    return out;
}

}  // namespace dv::server::redis
