#pragma once
// One SQLite connection with its cached prepared statements (internal to server/store).
#include <sqlite3.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/query/sql.h"
#include "server/store/store.h"

namespace dv::server::store {

// One connection with its prepared statements; used by one thread at a time.
class SqliteConnection {
public:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() {
        for (auto& [sql, stmt] : cache_) sqlite3_finalize(stmt);
        sqlite3_close_v2(db_);
    }
    sqlite3* db() const { return db_; }

    // A cached statement, reset and cleared; nullptr on a preparation error.
    sqlite3_stmt* prepare(const std::string& sql) {
        auto it = cache_.find(sql);
        if (it != cache_.end()) {
            sqlite3_reset(it->second);
            sqlite3_clear_bindings(it->second);
            return it->second;
        }
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &stmt,
                               nullptr) != SQLITE_OK)
            return nullptr;
        if (cache_.size() > 64) {
            for (auto& [s, st] : cache_) sqlite3_finalize(st);
            cache_.clear();
        }
        cache_.emplace(sql, stmt);
        return stmt;
    }

    int exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

private:
    sqlite3* db_;
    std::map<std::string, sqlite3_stmt*> cache_;
};

// The store's error for a failed SQLite call: a taken unique key is a Conflict, the rest
// Unavailable.
StoreError errorOf(sqlite3* db, int rc, std::string_view what);

// Binds ?1, ?2, ... of a statement to `params`, in order.
void bindAll(sqlite3_stmt* stmt, const std::vector<query::SqlValue>& params);
std::string columnText(sqlite3_stmt* stmt, int col);

// Leaves a cached statement reset when a function returns, so it holds no read snapshot.
struct ResetOnExit {
    sqlite3_stmt* stmt;
    ~ResetOnExit() {
        if (stmt) sqlite3_reset(stmt);
    }
};

// Runs one statement that returns no rows, with its parameters; the number of rows it changed.
StoreResult<int> runStatement(SqliteConnection& connection, const std::string& sql,
                              const std::vector<query::SqlValue>& params);

}  // namespace dv::server::store
