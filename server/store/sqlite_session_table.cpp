/*
 * Turns each session operation into one or two SQL statements with bound parameters. Operations
 * that alter rows hand their statements to change(), which runs them inside a single store write,
 * so a failure in one drops them all. find() and count() step a statement on a connection lent by
 * the store's read() and copy the result out before it goes back. logIn() instead works on a
 * connection whose write the caller has already begun. An UPDATE or DELETE that matches no row
 * still reports success, so callers get no sign that a session was missing.
 */
#include "server/store/sqlite_session_table.h"

#include "server/store/sqlite_connection.h"
#include "server/store/sqlite_store.h"

namespace dv::server::store {

namespace {
using Kind = StoreError::Kind;
using query::SqlValue;

using query::sqlNumber;
using query::sqlText;
}  // namespace

// Run again each time the store opens, hence IF NOT EXISTS, and in this order, since the index
// needs its table.
std::vector<std::string> SqliteSessionTable::schema() {
    return {
        "CREATE TABLE IF NOT EXISTS client_sessions (token_hash TEXT PRIMARY KEY, player_key TEXT,"
        " last_used INTEGER NOT NULL) WITHOUT ROWID",
        "CREATE INDEX IF NOT EXISTS client_sessions_last_used ON client_sessions (last_used)"};
}

StoreResult<dv::Done> SqliteSessionTable::change(
    const std::vector<std::pair<std::string, std::vector<query::SqlValue>>>& statements) {
    return store_.write([&](SqliteConnection& conn) -> StoreResult<dv::Done> {
        // Order matters to add(), whose sweep comes before its insert. The first error ends the
        // loop, and returning it makes write() give up the statements already run.
        for (const auto& [sql, params] : statements)
            if (auto ran = runStatement(conn, sql, params); !ran) return dv::unexpected(ran.error());
        return dv::Done{};
    });
}

StoreResult<dv::Done> SqliteSessionTable::add(std::string_view tokenHash, std::int64_t now,
                                              std::int64_t staleBefore, size_t sweep) {
    // With `staleBefore` 400, `sweep` 2 and rows last used at 100, 200, 300 and 400, this deletes
    // 100 and 200; 300 waits for a later call, and 400 is not stale. A token hash already present
    // fails the insert as a Conflict, which also undoes the sweep.
    return change({{"DELETE FROM client_sessions WHERE token_hash IN (SELECT token_hash FROM client_sessions"
                    " WHERE last_used < ?1 ORDER BY last_used LIMIT ?2)",
                    {sqlNumber(staleBefore), sqlNumber(static_cast<std::int64_t>(sweep))}},
                   {"INSERT INTO client_sessions (token_hash, player_key, last_used) VALUES (?1, NULL, ?2)",
                    {sqlText(tokenHash), sqlNumber(now)}}});
}

StoreResult<std::optional<SessionRow>> SqliteSessionTable::find(std::string_view tokenHash) {
    std::optional<SessionRow> found;
    auto looked = store_.read([&](SqliteConnection& conn) -> StoreResult<dv::Done> {
        sqlite3_stmt* stmt =
            conn.prepare("SELECT player_key, last_used FROM client_sessions WHERE token_hash = ?1");
        if (!stmt) return storeFail(Kind::Unavailable, sqlite3_errmsg(conn.db()));
        ResetOnExit reset{stmt};
        bindAll(stmt, {sqlText(tokenHash)});
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_DONE) return dv::Done{};
        if (rc != SQLITE_ROW) return dv::unexpected(errorOf(conn.db(), rc, "session lookup"));
        found = SessionRow{};
        // columnText() turns NULL into an empty string, so the type is tested first to keep a
        // session without a login apart from one with a key.
        if (sqlite3_column_type(stmt, 0) != SQLITE_NULL) found->playerKey = columnText(stmt, 0);
        found->lastUsed = sqlite3_column_int64(stmt, 1);
        return dv::Done{};
    });
    if (!looked) return dv::unexpected(looked.error());
    return found;
}

StoreResult<dv::Done> SqliteSessionTable::touch(std::string_view tokenHash, std::int64_t now) {
    return change({{"UPDATE client_sessions SET last_used = ?1 WHERE token_hash = ?2",
                    {sqlNumber(now), sqlText(tokenHash)}}});
}

StoreResult<dv::Done> SqliteSessionTable::logIn(SqliteConnection& writer, std::string_view tokenHash,
                                                std::string_view playerKey, std::int64_t now) {
    auto ran = runStatement(writer, "UPDATE client_sessions SET player_key = ?1, last_used = ?2 WHERE token_hash = ?3",
                            {sqlText(playerKey), sqlNumber(now), sqlText(tokenHash)});
    if (!ran) return dv::unexpected(ran.error());
    return dv::Done{};
}

StoreResult<dv::Done> SqliteSessionTable::remove(std::string_view tokenHash) {
    return change({{"DELETE FROM client_sessions WHERE token_hash = ?1", {sqlText(tokenHash)}}});
}

StoreResult<size_t> SqliteSessionTable::count() {
    size_t rows = 0;
    auto looked = store_.read([&](SqliteConnection& conn) -> StoreResult<dv::Done> {
        sqlite3_stmt* stmt = conn.prepare("SELECT COUNT(*) FROM client_sessions");
        if (!stmt) return storeFail(Kind::Unavailable, sqlite3_errmsg(conn.db()));
        ResetOnExit reset{stmt};
        int rc = sqlite3_step(stmt);
        // COUNT(*) yields one row even for an empty table, so the end of the results is an error
        // here, unlike in find().
        if (rc != SQLITE_ROW) return dv::unexpected(errorOf(conn.db(), rc, "session count"));
        rows = static_cast<size_t>(sqlite3_column_int64(stmt, 0));
        return dv::Done{};
    });
    if (!looked) return dv::unexpected(looked.error());
    return rows;
}

// An `n` of 0 removes nothing, and one above the row count empties the table. Among equal
// last-used times, which rows go first is not fixed.
StoreResult<dv::Done> SqliteSessionTable::removeOldest(size_t n) {
    return change(
        {{"DELETE FROM client_sessions WHERE token_hash IN (SELECT token_hash FROM client_sessions"
          " ORDER BY last_used LIMIT ?1)",
          {sqlNumber(static_cast<std::int64_t>(n))}}});
}

}  // namespace dv::server::store
