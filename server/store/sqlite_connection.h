#pragma once
// One SQLite connection with its cached prepared statements (internal to server/store).
#include <sqlite3.h>

#include <map>
#include <string>
#include <string_view>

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

}  // namespace dv::server::store
