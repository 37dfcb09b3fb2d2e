#pragma once
// The backend's client sessions as rows of the database, so they outlive a restart and every
// server process on one database sees the same ones. A row is keyed by the hash of its bearer
// token (the token itself is never stored), with the player it logged in and when it was last
// used. The rules (expiry, when to touch, the cap) are the backend's; this only keeps rows. A
// login is written by the transaction of the call that made it (Transaction::logSessionIn).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "server/store/store.h"

namespace dv::server::store {

struct SessionRow {
    std::optional<std::string> playerKey;
    std::int64_t lastUsed = 0;
};

class SessionTable {
public:
    virtual ~SessionTable() = default;

    // A new session last used at `now`. First removes up to `sweep` sessions last used before
    // `staleBefore`, so expired rows leave as new ones come.
    virtual StoreResult<dv::Done> add(std::string_view tokenHash, std::int64_t now, std::int64_t staleBefore,
                                      size_t sweep) = 0;
    virtual StoreResult<std::optional<SessionRow>> find(std::string_view tokenHash) = 0;
    virtual StoreResult<dv::Done> touch(std::string_view tokenHash, std::int64_t now) = 0;
    virtual StoreResult<dv::Done> remove(std::string_view tokenHash) = 0;
    virtual StoreResult<size_t> count() = 0;
    // Removes the `n` sessions used least recently.
    virtual StoreResult<dv::Done> removeOldest(size_t n) = 0;
};

}  // namespace dv::server::store
