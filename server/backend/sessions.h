#pragma once
// Client sessions of the backend: a random bearer token per client, naming the player that
// Register/Login logged in. The rows live in the store (store/session_table.h), keyed by a hash
// of the token, so a restart keeps every player signed in and every server process on one
// database answers every session. Idle sessions expire; the table is kept near a cap by dropping
// the least recently used.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/clock.h"
#include "server/store/session_table.h"

namespace dv::server::backend {

struct Session {
    std::optional<std::string> playerKey;  // document key of the logged-in profile
    std::int64_t lastUsed = 0;
};

class SessionRegistry {
public:
    static constexpr std::int64_t kDefaultIdleLifetime = 24 * 3600;
    static constexpr size_t kDefaultMaxSessions = 200000;

    explicit SessionRegistry(store::Store& store, UnixClock clock = systemClock(),
                             std::int64_t idleLifetimeSeconds = kDefaultIdleLifetime,
                             size_t maxSessions = kDefaultMaxSessions);

    store::StoreResult<std::string> create();
    // The session of a token (and marks it used), or nullopt for an unknown or expired token.
    store::StoreResult<std::optional<Session>> find(std::string_view token);
    // Names the player on the session, inside the transaction of the call that logged it in;
    // nothing for an unknown token.
    store::StoreResult<dv::Done> logIn(store::Transaction& tx, std::string_view token, const std::string& playerKey);
    // The same in a write of its own.
    store::StoreResult<dv::Done> logIn(std::string_view token, const std::string& playerKey);
    store::StoreResult<size_t> size() { return table_.count(); }

    // The stored form of a token.
    static std::string hashOf(std::string_view token);

private:
    store::StoreResult<dv::Done> keepUnderCap();

    store::Store& store_;
    store::SessionTable& table_;
    UnixClock clock_;
    std::int64_t idleLifetime_;
    std::int64_t touchAfter_;
    size_t maxSessions_;
    size_t countEvery_;
    std::atomic<size_t> createsSinceCount_;
};

}  // namespace dv::server::backend
