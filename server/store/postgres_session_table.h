#pragma once
// The client sessions in PostgreSQL: a table of the store's schema keyed by the token's hash,
// with an index on the last-used time for the sweeps. Each change is one statement on a pooled
// connection; sweeps skip rows another process is sweeping at the same moment.
#include <string>
#include <vector>

#include "server/query/sql.h"
#include "server/store/session_table.h"

namespace dv::server::store {

class PgConnection;
class PostgresStore;

class PostgresSessionTable : public SessionTable {
public:
    explicit PostgresSessionTable(PostgresStore& store) : store_(store) {}
    // The statements that create the table in `schema` (a quoted name); part of the store's schema.
    static std::vector<std::string> schema(const std::string& schema);
    // A login, written on the connection of a write transaction (Transaction::logSessionIn).
    static StoreResult<dv::Done> logIn(PgConnection& connection, std::string_view tokenHash,
                                       std::string_view playerKey, std::int64_t now);

    StoreResult<dv::Done> add(std::string_view tokenHash, std::int64_t now, std::int64_t staleBefore,
                              size_t sweep) override;
    StoreResult<std::optional<SessionRow>> find(std::string_view tokenHash) override;
    StoreResult<dv::Done> touch(std::string_view tokenHash, std::int64_t now) override;
    StoreResult<dv::Done> remove(std::string_view tokenHash) override;
    StoreResult<size_t> count() override;
    StoreResult<dv::Done> removeOldest(size_t n) override;

private:
    StoreResult<dv::Done> change(const std::string& sql, const std::vector<query::SqlValue>& params);

    PostgresStore& store_;
};

}  // namespace dv::server::store
