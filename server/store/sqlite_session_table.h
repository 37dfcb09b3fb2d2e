#pragma once
// The client sessions in the SQLite file: a table keyed by the token's hash, without rowids,
// with an index on the last-used time for the sweeps. Writes go through the store's write group,
// lookups through its pooled readers.
#include <string>
#include <vector>

#include "server/query/sql.h"
#include "server/store/session_table.h"

namespace dv::server::store {

class SqliteConnection;
class SqliteStore;

class SqliteSessionTable : public SessionTable {
public:
    explicit SqliteSessionTable(SqliteStore& store) : store_(store) {}
    // The statements that create the table; part of the store's schema.
    static std::vector<std::string> schema();
    // A login, written on the writer connection inside a write (Transaction::logSessionIn).
    static StoreResult<dv::Done> logIn(SqliteConnection& writer, std::string_view tokenHash,
                                       std::string_view playerKey, std::int64_t now);

    StoreResult<dv::Done> add(std::string_view tokenHash, std::int64_t now, std::int64_t staleBefore,
                              size_t sweep) override;
    StoreResult<std::optional<SessionRow>> find(std::string_view tokenHash) override;
    StoreResult<dv::Done> touch(std::string_view tokenHash, std::int64_t now) override;
    StoreResult<dv::Done> remove(std::string_view tokenHash) override;
    StoreResult<size_t> count() override;
    StoreResult<dv::Done> removeOldest(size_t n) override;

private:
    // Runs statements that return no rows as one write.
    StoreResult<dv::Done> change(
        const std::vector<std::pair<std::string, std::vector<query::SqlValue>>>& statements);

    SqliteStore& store_;
};

}  // namespace dv::server::store
