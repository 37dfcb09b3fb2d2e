#include "server/backend/sessions.h"

#include <sodium.h>

#include <algorithm>

#include "base/base64url.h"

namespace dv::server::backend {

namespace {
constexpr size_t kTokenBytes = 32;
constexpr size_t kMaxTokenText = 128;
// Each new session first removes up to this many expired ones: more than it adds, so expired
// rows drain while sessions keep coming, and never a long stall for the one that pays.
constexpr size_t kSweepBatch = 16;
// A lookup writes the last-used time back only once it is older than this share of the idle
// lifetime (an hour of the default day): a busy client costs a write an hour, not one a request,
// and a session may lapse up to that much before a full lifetime has passed since its last use.
constexpr std::int64_t kTouchShare = 24;
// Counting the rows reads the whole table, so it happens once every 1/64 of the cap in new
// sessions, and each count cuts the rows to leave room for that many more: one process's table
// stays under the cap, and processes sharing a database may each overrun it by that much.
constexpr size_t kCountShare = 64;
}  // namespace

SessionRegistry::SessionRegistry(store::Store& store, UnixClock clock,
                                 std::int64_t idleLifetimeSeconds, size_t maxSessions)
    : store_(store),
      table_(store.sessions()),
      clock_(std::move(clock)),
      idleLifetime_(idleLifetimeSeconds),
      touchAfter_(std::max<std::int64_t>(1, idleLifetimeSeconds / kTouchShare)),
      maxSessions_(std::max<size_t>(1, maxSessions)),
      countEvery_(std::max<size_t>(1, maxSessions / kCountShare)),
      createsSinceCount_(countEvery_) {
    if (sodium_init() < 0) std::abort();
}

std::string SessionRegistry::hashOf(std::string_view token) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(token.data()),
                       token.size(), nullptr, 0);
    char hex[sizeof digest * 2 + 1];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

store::StoreResult<std::string> SessionRegistry::create() {
    if (auto room = keepUnderCap(); !room) return dv::unexpected(room.error());
    unsigned char bytes[kTokenBytes];
    randombytes_buf(bytes, sizeof bytes);
    std::string token = encodeBase64Url(bytes);
    const std::int64_t now = clock_();
    if (auto added = table_.add(hashOf(token), now, now - idleLifetime_, kSweepBatch); !added)
        return dv::unexpected(added.error());
    return token;
}

store::StoreResult<dv::Done> SessionRegistry::keepUnderCap() {
    if (createsSinceCount_.fetch_add(1) + 1 < countEvery_) return dv::Done{};
    createsSinceCount_ = 0;
    auto rows = table_.count();
    if (!rows) return dv::unexpected(rows.error());
    if (*rows + countEvery_ <= maxSessions_) return dv::Done{};
    return table_.removeOldest(*rows + countEvery_ - maxSessions_);
}

store::StoreResult<std::optional<Session>> SessionRegistry::find(std::string_view token) {
    if (token.empty() || token.size() > kMaxTokenText) return std::optional<Session>{};
    const std::string hash = hashOf(token);
    auto row = table_.find(hash);
    if (!row) return dv::unexpected(row.error());
    if (!*row) return std::optional<Session>{};
    const std::int64_t now = clock_();
    if (now - (*row)->lastUsed > idleLifetime_) {
        if (auto removed = table_.remove(hash); !removed) return dv::unexpected(removed.error());
        return std::optional<Session>{};
    }
    if (now - (*row)->lastUsed >= touchAfter_) {
        if (auto touched = table_.touch(hash, now); !touched) return dv::unexpected(touched.error());
        (*row)->lastUsed = now;
    }
    return std::optional<Session>(Session{std::move((*row)->playerKey), (*row)->lastUsed});
}

store::StoreResult<dv::Done> SessionRegistry::logIn(store::Transaction& tx, std::string_view token,
                                                    const std::string& playerKey) {
    return tx.logSessionIn(hashOf(token), playerKey, clock_());
}

store::StoreResult<dv::Done> SessionRegistry::logIn(std::string_view token, const std::string& playerKey) {
    auto tx = store_.begin(store::TxMode::Write);
    if (!tx) return dv::unexpected(tx.error());
    if (auto written = logIn(**tx, token, playerKey); !written) return written;
    return (*tx)->commit();
}

}  // namespace dv::server::backend
