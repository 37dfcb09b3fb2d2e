/*
 * Hands out random tokens and maps the hash of each to a Session. create adds an entry, find
 * checks its age and renews it, and logIn ties a player to it. mutex_ guards the table; expired
 * entries go when find meets them or when create needs room.
 */
#include "server/backend/sessions.h"

#include <sodium.h>

#include <vector>

#include "base/base64url.h"

namespace dv::server::backend {

namespace {
constexpr size_t kTokenBytes = 32;
constexpr size_t kMaxTokenText = 128;
}  // namespace

SessionRegistry::SessionRegistry(UnixClock clock, std::int64_t idleLifetimeSeconds, size_t maxSessions)
    : clock_(std::move(clock)), idleLifetime_(idleLifetimeSeconds), maxSessions_(maxSessions) {
    // sodium_init returns 1 when the library is already set up, so only a negative result is a
    // failure.
    if (sodium_init() < 0) std::abort();
}

std::string SessionRegistry::hashOf(std::string_view token) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                       nullptr, 0);
    return std::string(reinterpret_cast<const char*>(digest), sizeof digest);
}

std::string SessionRegistry::create() {
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    std::string token = encodeBase64Url(bytes);

    std::lock_guard lock(mutex_);
    if (sessions_.size() >= maxSessions_) makeRoom();
    sessions_[hashOf(token)] = Session{std::nullopt, clock_()};
    return token;
}

std::optional<Session> SessionRegistry::find(std::string_view token) {
    // Bounds the hashing work; a token from create is 32 bytes in base64url, well below 128
    // characters.
    if (token.empty() || token.size() > kMaxTokenText) return std::nullopt;
    std::string key = hashOf(token);
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(key);
    if (it == sessions_.end()) return std::nullopt;
    std::int64_t now = clock_();
    // With the default of 86400 seconds, a session idle for exactly 86400 still lives and one idle
    // for 86401 is removed.
    if (now - it->second.lastUsed > idleLifetime_) {
        sessions_.erase(it);
        return std::nullopt;
    }
    it->second.lastUsed = now;
    return it->second;
}

// A token without an entry is silently ignored, and lastUsed stays as it is.
void SessionRegistry::logIn(std::string_view token, const std::string& playerKey) {
    std::string key = hashOf(token);
    std::lock_guard lock(mutex_);
    auto it = sessions_.find(key);
    if (it != sessions_.end()) it->second.playerKey = playerKey;
}

size_t SessionRegistry::size() const {
    std::lock_guard lock(mutex_);
    return sessions_.size();
}

// The caller holds mutex_. Expired sessions go first; a live one goes only if the table is still
// full.
void SessionRegistry::makeRoom() {
    std::int64_t now = clock_();
    for (auto it = sessions_.begin(); it != sessions_.end();)
        it = now - it->second.lastUsed > idleLifetime_ ? sessions_.erase(it) : std::next(it);
    if (sessions_.size() < maxSessions_) return;
    auto oldest = sessions_.begin();
    for (auto it = sessions_.begin(); it != sessions_.end(); ++it)
        if (it->second.lastUsed < oldest->second.lastUsed) oldest = it;
    sessions_.erase(oldest);
}

}  // namespace dv::server::backend
