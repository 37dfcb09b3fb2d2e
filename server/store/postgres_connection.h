#pragma once
// One libpq connection with its prepared statements (internal to server/store).
#include <libpq-fe.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "server/query/sql.h"
#include "server/store/store.h"

namespace dv::server::store {

// A result that clears itself.
struct PgResult {
    PGresult* r = nullptr;
    PgResult(PGresult* p) : r(p) {}
    PgResult(const PgResult&) = delete;
    PgResult(PgResult&& o) noexcept : r(o.r) { o.r = nullptr; }
    ~PgResult() {
        if (r) PQclear(r);
    }
};

// Used by one thread at a time.
class PgConnection {
public:
    explicit PgConnection(PGconn* c) : conn_(c) {}
    ~PgConnection() { PQfinish(conn_); }
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;
    PGconn* raw() const { return conn_; }
    bool broken() const { return PQstatus(conn_) != CONNECTION_OK; }

    // Runs one statement (prepared once per connection) with text parameters.
    StoreResult<PgResult> exec(const std::string& sql, const std::vector<query::SqlValue>& params);
    // Runs statements without parameters or preparation (transaction control, schema).
    StoreResult<dv::Done> simple(const std::string& sql);

private:
    StoreResult<dv::Done> check(PGresult* r, std::string_view what);

    PGconn* conn_;
    std::map<std::string, std::string> prepared_;
};

}  // namespace dv::server::store
