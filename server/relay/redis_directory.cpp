/*
 * Pairs Redis commands and Lua scripts with matching changes to ours_, the in-process mirror.
 * claimRoom asks Redis first because the answer decides the claim; releases and player changes
 * update the mirror first and do not wait on Redis agreeing. Lookups differ too: roomWorker tries
 * the mirror before Redis, while findPlayer uses the mirror only as a fallback. reserveWorkers has
 * to run before a worker claims or reports anything, since the scripts ignore entries whose worker
 * has no lease. When the leases had to be written again, leases_ calls writeAgain to restore the
 * rest from the mirror.
 */
#include "server/relay/redis_directory.h"

#include <charconv>
#include <random>

#include "engine/log.h"

namespace dv::server::relay {

namespace {
const std::string kPrefix = "dv:relay:";
const std::string kLeasePrefix = kPrefix + "worker:";
// Spacing between the first numbers reserveWorkers can draw, so processes with up to 8 workers get
// blocks that never partly overlap.
constexpr WorkerId kMostWorkersPerProcess = 8;

std::string roomKey(const std::string& room) { return kPrefix + "room:" + room; }
std::string playerKey(const std::string& userId) { return kPrefix + "player:" + userId; }
std::string leaseKey(WorkerId w) { return kLeasePrefix + std::to_string(w); }

// The Lua scripts: KEYS and ARGV are bound arguments, the script text never changes. A holder
// or a player's worker counts only while its lease key exists.
const char* kClaim = R"(
local h = redis.call('GET', KEYS[1])
if h == ARGV[1] then return 1 end
if h and redis.call('EXISTS', ARGV[2] .. h) == 1 then return 0 end
redis.call('SET', KEYS[1], ARGV[1])
return 1)";
// Comparing and deleting in one script keeps a late release from removing a room that another
// worker has claimed in between.
const char* kRelease = R"(
if redis.call('GET', KEYS[1]) == ARGV[1] then redis.call('DEL', KEYS[1]) end
return 0)";
const char* kHolder = R"(
local h = redis.call('GET', KEYS[1])
if not h then return false end
if redis.call('EXISTS', ARGV[1] .. h) == 1 then return h end
redis.call('DEL', KEYS[1])
return false)";
// The last connection takes the room field with it, so no r: field outlives its c: field. A
// missing count is left alone, which keeps it from going negative.
const char* kLeft = R"(
local n = redis.call('HGET', KEYS[1], 'c:' .. ARGV[1])
if not n then return 0 end
if tonumber(n) <= 1 then
  redis.call('HDEL', KEYS[1], 'c:' .. ARGV[1], 'r:' .. ARGV[1])
else
  redis.call('HINCRBY', KEYS[1], 'c:' .. ARGV[1], -1)
end
return 0)";
// The room is written only while the worker has a connection count, since kFind walks the c:
// fields and would never meet or remove a lone r: field. An empty room deletes the field.
const char* kInRoom = R"(
if redis.call('HEXISTS', KEYS[1], 'c:' .. ARGV[1]) == 0 then return 0 end
if ARGV[2] == '' then redis.call('HDEL', KEYS[1], 'r:' .. ARGV[1])
else redis.call('HSET', KEYS[1], 'r:' .. ARGV[1], ARGV[2]) end
return 0)";
// HGETALL returns names and values alternately, hence the step of 2; field 'c:12' yields worker
// '12', whose lease is then checked. Workers without a lease lose both fields here, and the first
// room found on a live worker is the one returned.
const char* kFind = R"(
local all = redis.call('HGETALL', KEYS[1])
local online, room = 0, ''
for i = 1, #all, 2 do
  local f = all[i]
  if string.sub(f, 1, 2) == 'c:' then
    local w = string.sub(f, 3)
    if redis.call('EXISTS', ARGV[1] .. w) == 1 then
      online = 1
      local r = redis.call('HGET', KEYS[1], 'r:' .. w)
      if r and room == '' then room = r end
    else
      redis.call('HDEL', KEYS[1], f, 'r:' .. w)
    end
  end
end
return {online, room})";
// KEYS: the leases of the numbers wanted; all are taken, or none when one is leased already.
const char* kReserve = R"(
for i = 1, #KEYS do if redis.call('EXISTS', KEYS[i]) == 1 then return 0 end end
for i = 1, #KEYS do redis.call('SET', KEYS[i], '', 'PX', ARGV[1]) end
return 1)";

// Accepts the text only if all of it is one number: "12" gives 12, while "12x" and empty text give
// nothing.
std::optional<long long> wholeNumber(std::string_view text) {
    long long v = 0;
    auto [at, err] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (err != std::errc() || at != text.data() + text.size()) return std::nullopt;
    return v;
}

// Shared by claimRoom and writeAgain, so a restored room passes the same holder check as a new
// claim. The "1" tells EVAL that one key follows; the rest arrive as ARGV.
redis::Command claimCommand(const std::string& room, WorkerId worker) {
    return {"EVAL", kClaim, "1", roomKey(room), std::to_string(worker), kLeasePrefix};
}
}  // namespace

RedisDirectory::RedisDirectory(std::unique_ptr<redis::RedisConnection> redis, std::chrono::milliseconds lease)
    : redis_(std::move(redis)), leases_(*redis_, lease, [this] { writeAgain(); }) {}

dv::Expected<std::unique_ptr<RedisDirectory>, std::string> RedisDirectory::connect(const redis::RedisEndpoint& endpoint,
                                                                                     double leaseSeconds) {
    auto redis = redis::RedisConnection::open(endpoint, "relay");
    if (!redis) return dv::unexpected("directory: " + redis.error());
    // Fractions of a millisecond are cut off: 2.5 seconds become 2500 ms.
    auto lease = std::chrono::milliseconds(static_cast<long long>(leaseSeconds * 1000));
    return std::unique_ptr<RedisDirectory>(new RedisDirectory(std::move(*redis), lease));
}

// The workers' cores gave their rooms and players up as they stopped; the leases go with
// leases_ (declared last, so destroyed first).
RedisDirectory::~RedisDirectory() = default;

bool RedisDirectory::claimRoom(const std::string& room, WorkerId worker) {
    std::shared_lock lock(mutex_);
    auto reply = redis_->command(claimCommand(room, worker));
    if (!reply || reply.integer() != 1) return false;  // held elsewhere, or Redis away: the join fails
    // Mirrored only after Redis granted the claim, so writeAgain never puts forward a room this
    // process failed to get.
    ours_.claimRoom(room, worker);
    return true;
}

void RedisDirectory::releaseRoom(const std::string& room, WorkerId worker) {
    std::shared_lock lock(mutex_);
    // The mirror drops the room whatever Redis answers, so a later rewrite does not claim it
    // again.
    ours_.releaseRoom(room, worker);
    redis_->command({"EVAL", kRelease, "1", roomKey(room), std::to_string(worker)});
}

std::optional<WorkerId> RedisDirectory::roomWorker(const std::string& room) const {
    if (auto mine = ours_.roomWorker(room)) return mine;
    std::shared_lock lock(mutex_);
    auto holder = wholeNumber(redis_->command({"EVAL", kHolder, "1", roomKey(room), kLeasePrefix}).text());
    // A negative number is turned away before the cast, which would otherwise make it a large,
    // plausible worker number.
    if (!holder || *holder < 0) return std::nullopt;
    return static_cast<WorkerId>(*holder);
}

void RedisDirectory::playerArrived(const std::string& userId, WorkerId worker) {
    std::shared_lock lock(mutex_);
    ours_.playerArrived(userId, worker);
    redis_->command({"HINCRBY", playerKey(userId), "c:" + std::to_string(worker), "1"});
}

void RedisDirectory::playerLeft(const std::string& userId, WorkerId worker) {
    std::shared_lock lock(mutex_);
    ours_.playerLeft(userId, worker);
    redis_->command({"EVAL", kLeft, "1", playerKey(userId), std::to_string(worker)});
}

void RedisDirectory::playerInRoom(const std::string& userId, WorkerId worker, const std::string& room) {
    std::shared_lock lock(mutex_);
    ours_.playerInRoom(userId, worker, room);
    redis_->command({"EVAL", kInRoom, "1", playerKey(userId), std::to_string(worker), room});
}

PlayerPlace RedisDirectory::findPlayer(const std::string& userId) const {
    auto reply = redis_->command({"EVAL", kFind, "1", playerKey(userId), kLeasePrefix});
    // kFind returns exactly two elements, even for an unknown user, so another size means the
    // script gave no result.
    if (reply.size() != 2) return ours_.findPlayer(userId);  // Redis away: what this process knows
    PlayerPlace place;
    place.online = reply.element(0).integer() == 1;
    if (place.online) place.room = reply.element(1).text();
    return place;
}

std::size_t RedisDirectory::connectionsOn(WorkerId worker) const {
    return ours_.connectionsOn(worker);
}

WorkerId RedisDirectory::reserveWorkers(std::size_t count) {
    std::random_device seed;
    std::mt19937 pick(seed());
    // Starting at 1 keeps worker numbers 0 to 7 from being drawn. The top block is 536870910,
    // whose first number is 4294967280, so adding up to 7 still fits in 32 bits.
    std::uniform_int_distribution<WorkerId> block(1, UINT32_MAX / kMostWorkersPerProcess - 1);
    for (;;) {
        WorkerId first = block(pick) * kMostWorkersPerProcess;
        // EVAL needs the key count before the keys; the lease time pushed after them becomes
        // ARGV[1], the expiry in milliseconds.
        redis::Command reserve = {"EVAL", kReserve, std::to_string(count)};
        for (std::size_t i = 0; i < count; ++i) reserve.push_back(leaseKey(first + static_cast<WorkerId>(i)));
        reserve.push_back(std::to_string(leases_.lease().count()));
        auto reply = redis_->command(reserve);
        if (!reply) {
            // Redis went away since we connected: the numbers stay ours alone once it is back
            // (the leases below are written again then).
            dv::log::warning("relay", "directory: worker numbers taken without redis");
        } else if (reply.integer() != 1) {
            continue;  // a block in use (rare): draw again
        }
        // From here leases_ looks after the leases the script set. Their value stays empty until
        // workerListening supplies the address under the same key.
        for (std::size_t i = 0; i < count; ++i) leases_.hold(leaseKey(first + static_cast<WorkerId>(i)), "");
        return first;
    }
}

void RedisDirectory::workerListening(WorkerId worker, const std::string& address) {
    leases_.hold(leaseKey(worker), address);
}

std::string RedisDirectory::workerAddress(WorkerId worker) const {
    return redis_->command({"GET", leaseKey(worker)}).text();
}

// Redis forgot our leases (the renewals wrote them again): our rooms and players go back too.
void RedisDirectory::writeAgain() {
    std::unique_lock lock(mutex_);
    // Copied under the exclusive lock, so no claim, leave or room change can fall between this
    // copy and the writes made from it.
    auto held = ours_.held();
    std::vector<redis::Command> writes;
    // Rooms go first so that replies[i] belongs to held.rooms[i] when the refused claims are
    // counted below.
    for (auto& [room, worker] : held.rooms) writes.push_back(claimCommand(room, worker));
    for (auto& p : held.players) {
        std::string w = std::to_string(p.worker);
        // HSET writes the mirror's absolute count rather than adding to it, so a count that is
        // still in Redis is replaced, not doubled: 2 connections stay 2.
        redis::Command set = {"HSET", playerKey(p.userId), "c:" + w, std::to_string(p.connections)};
        if (!p.room.empty()) set.insert(set.end(), {"r:" + w, p.room});
        writes.push_back(std::move(set));
    }
    auto replies = redis_->pipeline(writes);
    std::size_t taken = 0;
    // Adds 1 for each claim that was answered but refused; a claim with no reply is not counted as
    // taken.
    for (std::size_t i = 0; i < held.rooms.size(); ++i) taken += replies[i] && replies[i].integer() != 1;
    dv::log::warning("relay", "directory: redis had lost our entries; wrote {} rooms and {} players again{}",
                     held.rooms.size(), held.players.size(),
                     taken ? " (" + std::to_string(taken) + " room names were taken meanwhile)" : std::string());
}

}  // namespace dv::server::relay
