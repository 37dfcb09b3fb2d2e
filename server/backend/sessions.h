#pragma once
// Client sessions of the backend: a random bearer token per client, naming the player that
// Register/Login logged in. Kept in memory, looked up by a hash of the token; idle sessions
// expire, and when the table is full the least recently used one makes room.
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "server/clock.h"

namespace dv::server::backend {

struct Session {
    std::optional<std::string> playerKey;  // document key of the logged-in profile
    std::int64_t lastUsed = 0;
};

class SessionRegistry {
public:
    explicit SessionRegistry(UnixClock clock = systemClock(), std::int64_t idleLifetimeSeconds = 24 * 3600,
                             size_t maxSessions = 200000);

    std::string create();
    // The session of a token (and marks it used), or nullopt for an unknown or expired token.
    std::optional<Session> find(std::string_view token);
    void logIn(std::string_view token, const std::string& playerKey);
    size_t size() const;

private:
    static std::string hashOf(std::string_view token);
    void makeRoom();

    UnixClock clock_;
    std::int64_t idleLifetime_;
    size_t maxSessions_;
    mutable std::mutex mutex_;
    std::unordered_map<std::string, Session> sessions_;
};

}  // namespace dv::server::backend
