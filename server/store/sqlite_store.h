#pragma once
// The embedded engine: one SQLite file in write-ahead-log mode. Documents are JSON text; the
// profile lookups by id (unique) and nickname use expression indexes. Writes go through one
// connection and share transactions and syncs (sqlite_write_group.h); across processes SQLite's
// own lock serialises them. Reads run beside them on pooled connections.
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "server/store/store.h"

struct sqlite3;

namespace dv::server::store {

class SqliteConnection;
class SqliteSessionTable;
class SqliteWriteGroup;

class SqliteStore : public Store {
public:
    // Opens (creating if needed) the database file and its tables.
    static StoreResult<std::unique_ptr<SqliteStore>> open(const std::filesystem::path& file);
    ~SqliteStore() override;

    std::string_view engine() const override { return "sqlite"; }
    StoreResult<std::unique_ptr<Transaction>> begin(TxMode mode) override;
    StoreResult<dv::Done> insertAccount(const SigninAccount& account) override;
    StoreResult<std::optional<SigninAccount>> findAccount(std::string_view id) override;
    SessionTable& sessions() override;

    // One write of the write group on the writer connection, kept when `change` succeeds.
    StoreResult<dv::Done> write(const std::function<StoreResult<dv::Done>(SqliteConnection&)>& change);
    // `look` on a pooled connection outside a transaction: each statement reads on its own.
    StoreResult<dv::Done> read(const std::function<StoreResult<dv::Done>(SqliteConnection&)>& look);

    // The query plan SQLite would use for a statement (tests check index use).
    std::vector<std::string> explain(const std::string& sql);

    std::unique_ptr<SqliteConnection> acquire();
    void release(std::unique_ptr<SqliteConnection> connection);

private:
    explicit SqliteStore(std::filesystem::path file);
    StoreResult<dv::Done> createSchema();

    std::filesystem::path file_;
    std::mutex poolMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> idle_;
    std::unique_ptr<SqliteWriteGroup> writes_;
    std::unique_ptr<SqliteSessionTable> sessions_;
};

}  // namespace dv::server::store
