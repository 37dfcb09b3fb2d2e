/*
 * Keeps session rows by token hash and expires them by last-used time. Most operations borrow a
 * pooled connection through the store's run, with change dropping the result where just success
 * matters. logIn instead writes on a connection its caller already holds, so that the login shares
 * that transaction's fate.
 */
#include "server/store/postgres_session_table.h"

#include "server/store/postgres_connection.h"
#include "server/store/postgres_store.h"

namespace dv::server::store {

namespace {
using query::SqlValue;

using query::sqlNumber;
using query::sqlText;
}  // namespace

// The name is joined into the text because an identifier cannot be a bound parameter.
std::vector<std::string> PostgresSessionTable::schema(const std::string& schema) {
    return {
        "CREATE TABLE IF NOT EXISTS " + schema +
            ".client_sessions (token_hash TEXT PRIMARY KEY, player_key TEXT, last_used BIGINT NOT NULL)",
        "CREATE INDEX IF NOT EXISTS client_sessions_last_used ON " + schema + ".client_sessions (last_used)"};
}

StoreResult<dv::Done> PostgresSessionTable::change(const std::string& sql,
                                                   const std::vector<query::SqlValue>& params) {
    auto r = store_.run(sql, params);
    if (!r) return dv::unexpected(r.error());
    return dv::Done{};
}

StoreResult<dv::Done> PostgresSessionTable::add(std::string_view tokenHash, std::int64_t now,
                                                std::int64_t staleBefore, size_t sweep) {
    // The sweep and the insert share one snapshot, so the sweep cannot take the new row.
    // PostgreSQL runs the DELETE although nothing reads swept. With staleBefore 5000 and sweep
    // 100, up to 100 rows below 5000 go, oldest first, and a row at exactly 5000 stays. A token
    // hash already present violates the primary key and comes back as Conflict.
    return change(
        "WITH swept AS (DELETE FROM client_sessions WHERE token_hash IN (SELECT token_hash FROM "
        "client_sessions"
        " WHERE last_used < $3 ORDER BY last_used LIMIT $4 FOR UPDATE SKIP LOCKED))"
        " INSERT INTO client_sessions (token_hash, player_key, last_used) VALUES ($1, NULL, $2)",
        {sqlText(tokenHash), sqlNumber(now), sqlNumber(staleBefore), sqlNumber(static_cast<std::int64_t>(sweep))});
}

StoreResult<std::optional<SessionRow>> PostgresSessionTable::find(std::string_view tokenHash) {
    auto r = store_.run("SELECT player_key, last_used FROM client_sessions WHERE token_hash = $1",
                        {sqlText(tokenHash)});
    if (!r) return dv::unexpected(r.error());
    // An unknown token is an empty result, not an error.
    if (PQntuples(r->r) == 0) return std::optional<SessionRow>{};
    SessionRow row;
    // PQgetvalue gives an empty string for NULL, so a session without a player has to be
    // recognised here.
    if (!PQgetisnull(r->r, 0, 0)) row.playerKey = PQgetvalue(r->r, 0, 0);
    row.lastUsed = std::stoll(PQgetvalue(r->r, 0, 1));
    return std::optional<SessionRow>(std::move(row));
}

// Succeeds also when no row has this hash, as logIn and remove do.
StoreResult<dv::Done> PostgresSessionTable::touch(std::string_view tokenHash, std::int64_t now) {
    return change("UPDATE client_sessions SET last_used = $1 WHERE token_hash = $2",
                  {sqlNumber(now), sqlText(tokenHash)});
}

StoreResult<dv::Done> PostgresSessionTable::logIn(PgConnection& connection, std::string_view tokenHash,
                                                  std::string_view playerKey, std::int64_t now) {
    auto r = connection.exec("UPDATE client_sessions SET player_key = $1, last_used = $2 WHERE token_hash = $3",
                             {sqlText(playerKey), sqlNumber(now), sqlText(tokenHash)});
    if (!r) return dv::unexpected(r.error());
    return dv::Done{};
}

StoreResult<dv::Done> PostgresSessionTable::remove(std::string_view tokenHash) {
    return change("DELETE FROM client_sessions WHERE token_hash = $1", {sqlText(tokenHash)});
}

StoreResult<size_t> PostgresSessionTable::count() {
    auto r = store_.run("SELECT COUNT(*) FROM client_sessions", {});
    if (!r) return dv::unexpected(r.error());
    return static_cast<size_t>(std::stoll(PQgetvalue(r->r, 0, 0)));
}

// May remove fewer than n rows, since locked ones are skipped.
StoreResult<dv::Done> PostgresSessionTable::removeOldest(size_t n) {
    return change(
        "DELETE FROM client_sessions WHERE token_hash IN (SELECT token_hash FROM client_sessions"
        " ORDER BY last_used LIMIT $1 FOR UPDATE SKIP LOCKED)",
        {sqlNumber(static_cast<std::int64_t>(n))});
}

}  // namespace dv::server::store
