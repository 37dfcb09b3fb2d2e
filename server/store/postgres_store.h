#pragma once
// The scale-out engine: PostgreSQL over libpq, documents as JSONB in a schema of their own
// (setting db-schema), indexes on the profile lookups, revision-checked updates under READ
// COMMITTED. Connections are pooled; each is used by one thread at a time.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "server/query/sql.h"
#include "server/store/store.h"

namespace dv::server::store {

class PgConnection;
class PostgresSessionTable;
struct PgResult;

class PostgresStore : public Store {
public:
    static constexpr size_t kMaxConnections = 16;

    // `url` is a libpq connection URI; `schema` a lower-case name ([a-z_][a-z0-9_]*).
    static StoreResult<std::unique_ptr<PostgresStore>> open(const std::string& url, const std::string& schema);
    ~PostgresStore() override;

    std::string_view engine() const override { return "postgresql"; }
    StoreResult<std::unique_ptr<Transaction>> begin(TxMode mode) override;
    StoreResult<dv::Done> insertAccount(const SigninAccount& account) override;
    StoreResult<std::optional<SigninAccount>> findAccount(std::string_view id) override;
    SessionTable& sessions() override;

    // "HOST:PORT/DB schema NAME" — never the password.
    std::string describe() const { return description_; }
    // Removes the schema and everything in it (tests).
    StoreResult<dv::Done> dropSchema();

    StoreResult<std::unique_ptr<PgConnection>> acquire();
    void release(std::unique_ptr<PgConnection> connection);
    // One statement on a pooled connection, outside a transaction.
    StoreResult<PgResult> run(const std::string& sql, const std::vector<query::SqlValue>& params);

private:
    PostgresStore(std::string url, std::string schema);
    StoreResult<std::unique_ptr<PgConnection>> connect();
    StoreResult<dv::Done> createSchema();

    std::string url_;
    std::string schema_;
    std::string description_;
    std::mutex mutex_;
    std::condition_variable available_;
    std::vector<std::unique_ptr<PgConnection>> idle_;
    size_t open_ = 0;
    std::unique_ptr<PostgresSessionTable> sessions_;
};

bool isValidSchemaName(std::string_view name);

}  // namespace dv::server::store
