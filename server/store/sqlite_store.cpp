/*
 * Keeps JSON documents in one table per known collection, next to the sign-in accounts and client
 * sessions, in a single SQLite file. begin() decides the route: a read gets a pooled connection
 * with its own BEGIN, while every other mode enters the write group and works on that group's
 * connection. A SqliteTransaction must end exactly once, by commit() or by its destructor, which
 * rolls back or leaves the group. write() and read() wrap the same two routes for callers that
 * pass a function. open() has to build the write group before the schema, because createSchema()
 * is itself a write.
 */
#include "server/store/sqlite_store.h"

#include <sqlite3.h>

#include <chrono>
#include <map>

#include "server/query/sql.h"
#include "server/store/sqlite_connection.h"
#include "server/store/sqlite_session_table.h"
#include "server/store/sqlite_write_group.h"

namespace dv::server::store {

namespace {
using Kind = StoreError::Kind;
// Applied to each connection as it is opened: a statement that meets another connection's lock
// retries for up to 5 seconds before it fails as busy.
constexpr int kBusyTimeoutMs = 5000;
// Bounds the connections kept for reuse, not those in use: under load more may be open, and the
// surplus is closed on release().
constexpr size_t kMaxIdleConnections = 32;

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace

// Must be called before another call on `db`, a reset included, because the extended code and the
// message describe only the latest one.
StoreError errorOf(sqlite3* db, int rc, std::string_view what) {
    int extended = sqlite3_extended_errcode(db);
    if (extended == SQLITE_CONSTRAINT_UNIQUE || extended == SQLITE_CONSTRAINT_PRIMARYKEY)
        return {Kind::Conflict, std::string(what) + ": unique key taken"};
    // The low byte is the primary code, so the extended forms count too: SQLITE_BUSY_SNAPSHOT is
    // 517, and 517 & 0xff is 5, SQLITE_BUSY.
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return {Kind::Unavailable, std::string(what) + ": database busy"};
    return {Kind::Unavailable, std::string(what) + ": " + sqlite3_errmsg(db)};
}

// SQLite numbers parameters from 1, so params[0] goes to ?1. SQLITE_TRANSIENT makes SQLite copy
// the text, so `params` may be a temporary that is gone before the statement is stepped.
void bindAll(sqlite3_stmt* stmt, const std::vector<query::SqlValue>& params) {
    for (size_t i = 0; i < params.size(); ++i)
        std::visit(
            [&, index = static_cast<int>(i + 1)](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, std::nullptr_t>) sqlite3_bind_null(stmt, index);
                else if constexpr (std::is_same_v<T, std::int64_t>) sqlite3_bind_int64(stmt, index, x);
                else if constexpr (std::is_same_v<T, double>) sqlite3_bind_double(stmt, index, x);
                else sqlite3_bind_text(stmt, index, x.data(), static_cast<int>(x.size()), SQLITE_TRANSIENT);
            },
            params[i].value);
}

// The text is fetched before its byte count, since the fetch may convert the value and change its
// length. Taking the length from SQLite keeps embedded zero bytes. NULL comes back as an empty
// string, so callers that must tell them apart check the column type first.
std::string columnText(sqlite3_stmt* stmt, int col) {
    const unsigned char* t = sqlite3_column_text(stmt, col);
    return t ? std::string(reinterpret_cast<const char*>(t), static_cast<size_t>(sqlite3_column_bytes(stmt, col))) : std::string();
}

// Zero changed rows is a success, so a caller that needs a match has to look at the count. A
// statement that returns a row fails, because anything but SQLITE_DONE is taken as an error.
StoreResult<int> runStatement(SqliteConnection& connection, const std::string& sql,
                              const std::vector<query::SqlValue>& params) {
    sqlite3_stmt* stmt = connection.prepare(sql);
    if (!stmt) return storeFail(Kind::Unavailable, sqlite3_errmsg(connection.db()));
    ResetOnExit reset{stmt};
    bindAll(stmt, params);
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) return dv::unexpected(errorOf(connection.db(), rc, "statement"));
    return sqlite3_changes(connection.db());
}

namespace {
// Parsing runs with exceptions off, so bad text gives an empty optional. The text "null" is valid
// and gives a JSON null inside the optional.
std::optional<Json> parseDoc(const std::string& text) {
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

// A value row of a path query: (json type, value).
std::optional<Json> valueOf(sqlite3_stmt* stmt) {
    // The type column is needed because SQLite has no booleans: the value of a JSON true arrives
    // as 1, the same as the number 1. A NULL type reads as JSON null.
    if (sqlite3_column_type(stmt, 0) == SQLITE_NULL) return Json(nullptr);
    std::string type = columnText(stmt, 0);
    if (type == "null") return Json(nullptr);
    if (type == "true") return Json(true);
    if (type == "false") return Json(false);
    if (type == "integer") return Json(static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1)));
    if (type == "real") return Json(sqlite3_column_double(stmt, 1));
    if (type == "text") return Json(columnText(stmt, 1));
    // What remains, objects and arrays, arrives as JSON text. Only this branch can return an empty
    // optional, which run() reports as Corrupt.
    return parseDoc(columnText(stmt, 1));
}

// A read runs on a pooled connection of its own; a write on the write group's connection,
// inside the group's transaction.
class SqliteTransaction : public Transaction {
public:
    // Expects a connection on which BEGIN has already succeeded; the destructor relies on that for
    // its ROLLBACK.
    SqliteTransaction(SqliteStore& store, std::unique_ptr<SqliteConnection> reader)
        : store_(store), owned_(std::move(reader)), conn_(owned_.get()) {}
    // Expects that the caller has already entered the group. The transaction owes it one leave(),
    // and `owned_` stays null because the connection is only borrowed.
    SqliteTransaction(SqliteStore& store, SqliteWriteGroup& group)
        : store_(store), group_(&group), conn_(&group.connection()) {}
    // A transaction dropped without a successful commit is undone here. The ROLLBACK comes before
    // release(), or the next user of the pooled connection would find a transaction open and its
    // BEGIN would fail. For a write, release() gets null and does nothing.
    ~SqliteTransaction() override {
        if (!finished_) {
            if (group_) group_->leave(false);
            else conn_->exec("ROLLBACK");
        }
        store_.release(std::move(owned_));
    }

    // Translates the query to SQL and steps it to the end. An error halfway discards the rows
    // gathered so far, so the caller gets the full result or none.
    StoreResult<std::vector<Json>> run(const query::Query& q, const facets::QueryParams& params,
                                       size_t limit) override {
        if (finished_) return storeFail(Kind::BadQuery, "the transaction has ended");  // its connection may be another's
        auto sql = query::toSql(q, params, query::SqlDialect::Sqlite, limit);
        if (!sql) return storeFail(Kind::BadQuery, sql.error());
        sqlite3_stmt* stmt = conn_->prepare(sql->text);
        if (!stmt) return storeFail(Kind::Unavailable, std::string("query: ") + sqlite3_errmsg(conn_->db()));
        ResetOnExit reset{stmt};
        bindAll(stmt, sql->params);
        std::vector<Json> rows;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            if (sql->shape == query::ResultShape::Document) {
                auto doc = parseDoc(columnText(stmt, 2));
                // The object check comes first because setting a member by name on an array or a
                // number would throw. The row ("k", 3, {"a":1}) becomes
                // {"a":1,"_key":"k","_rev":3}; members of those two names in the stored text are
                // overwritten.
                if (!doc || !doc->is_object()) return storeFail(Kind::Corrupt, "a stored document is not a JSON object");
                (*doc)["_key"] = columnText(stmt, 0);
                (*doc)["_rev"] = static_cast<std::int64_t>(sqlite3_column_int64(stmt, 1));
                rows.push_back(std::move(*doc));
            } else {
                auto v = valueOf(stmt);
                if (!v) return storeFail(Kind::Corrupt, "a stored value is unreadable");
                rows.push_back(std::move(*v));
            }
        }
        if (rc != SQLITE_DONE) return dv::unexpected(errorOf(conn_->db(), rc, "query"));
        return rows;
    }

    StoreResult<std::optional<StoredDocument>> get(std::string_view collection, std::string_view key) override {
        if (finished_) return storeFail(Kind::BadQuery, "the transaction has ended");  // its connection may be another's
        // A table name cannot be a bound parameter and goes into the SQL text, so only known
        // collections get that far. insert() and replace() keep the same rule.
        if (!query::isKnownCollection(collection)) return storeFail(Kind::BadQuery, "unknown collection");
        sqlite3_stmt* stmt =
            conn_->prepare("SELECT rev, doc FROM " + query::quoteIdentifier(collection) + " WHERE key = ?1");
        if (!stmt) return storeFail(Kind::Unavailable, sqlite3_errmsg(conn_->db()));
        ResetOnExit reset{stmt};
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        // A missing key is a success with an empty optional, not an error.
        if (rc == SQLITE_DONE) return std::optional<StoredDocument>{};
        if (rc != SQLITE_ROW) return dv::unexpected(errorOf(conn_->db(), rc, "get"));
        auto doc = parseDoc(columnText(stmt, 1));
        if (!doc) return storeFail(Kind::Corrupt, "a stored document is unreadable");
        return std::optional<StoredDocument>(StoredDocument{
            contract::EntityMeta{std::string(key), sqlite3_column_int64(stmt, 0)}, std::move(*doc)});
    }

    // The store picks the key and starts the revision at 1. A unique index on the collection can
    // refuse the document, which comes back as a Conflict through errorOf().
    StoreResult<contract::EntityMeta> insert(std::string_view collection, const Json& body) override {
        if (finished_) return storeFail(Kind::BadQuery, "the transaction has ended");  // its connection may be another's
        if (!group_) return storeFail(Kind::BadQuery, "insert in a read transaction");
        if (!query::isKnownCollection(collection)) return storeFail(Kind::BadQuery, "unknown collection");
        sqlite3_stmt* stmt = conn_->prepare("INSERT INTO " + query::quoteIdentifier(collection) +
                                            " (key, rev, created_at, updated_at, doc) VALUES (?1, 1, ?2, ?2, ?3)");
        if (!stmt) return storeFail(Kind::Unavailable, sqlite3_errmsg(conn_->db()));
        ResetOnExit reset{stmt};
        std::string key = newDocumentKey();
        std::string text = body.dump();
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 2, unixNow());
        sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return dv::unexpected(errorOf(conn_->db(), rc, "insert"));
        return contract::EntityMeta{std::move(key), 1};
    }

    // Optimistic locking: the WHERE clause matches only while the stored revision is still the
    // expected one. With revision 4 expected and stored, the row moves to 5 and 5 is returned; if
    // another write has made it 5 already, no row matches.
    StoreResult<contract::EntityMeta> replace(std::string_view collection,
                                              const contract::EntityMeta& expected,
                                              const Json& body) override {
        if (finished_) return storeFail(Kind::BadQuery, "the transaction has ended");  // its connection may be another's
        if (!group_) return storeFail(Kind::BadQuery, "replace in a read transaction");
        if (!query::isKnownCollection(collection)) return storeFail(Kind::BadQuery, "unknown collection");
        sqlite3_stmt* stmt = conn_->prepare("UPDATE " + query::quoteIdentifier(collection) +
                                            " SET rev = rev + 1, updated_at = ?1, doc = ?2 WHERE key = ?3 AND rev = ?4");
        if (!stmt) return storeFail(Kind::Unavailable, sqlite3_errmsg(conn_->db()));
        ResetOnExit reset{stmt};
        std::string text = body.dump();
        sqlite3_bind_int64(stmt, 1, unixNow());
        sqlite3_bind_text(stmt, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(stmt, 3, expected.key.data(), static_cast<int>(expected.key.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(stmt, 4, expected.revision);
        int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) return dv::unexpected(errorOf(conn_->db(), rc, "replace"));
        // Read right after the step, before another statement on this connection replaces the
        // count. A key that does not exist also ends here as a Conflict.
        if (sqlite3_changes(conn_->db()) != 1) return storeFail(Kind::Conflict, "the document changed meanwhile");
        return contract::EntityMeta{expected.key, expected.revision + 1};
    }

    // Runs on this transaction's own connection, so the login is kept or undone together with the
    // documents the same call wrote.
    StoreResult<dv::Done> logSessionIn(std::string_view tokenHash, std::string_view playerKey,
                                       std::int64_t now) override {
        if (finished_) return storeFail(Kind::BadQuery, "the transaction has ended");  // its connection may be another's
        if (!group_) return storeFail(Kind::BadQuery, "a login in a read transaction");
        return SqliteSessionTable::logIn(*conn_, tokenHash, playerKey, now);
    }

    StoreResult<dv::Done> commit() override {
        if (group_) {
            // Set before leave(), so the destructor does not leave a second time even when leave()
            // fails.
            finished_ = true;  // kept or failed, the write has left the group
            return group_->leave(true);
        }
        int rc = conn_->exec("COMMIT");
        if (rc != SQLITE_OK) return dv::unexpected(errorOf(conn_->db(), rc, "commit"));
        // Set only after COMMIT succeeds; when it fails, the destructor still rolls the connection
        // back before it is pooled.
        finished_ = true;
        return dv::Done{};
    }

    SqliteConnection& connection() { return *conn_; }

private:
    SqliteStore& store_;
    // Declared before `conn_`, as members are initialised in this order and the read constructor
    // takes `conn_` from it. Null in a write.
    std::unique_ptr<SqliteConnection> owned_;
    // Null marks a read transaction; insert(), replace() and logSessionIn() refuse to run on one.
    SqliteWriteGroup* group_ = nullptr;
    SqliteConnection* conn_;
    bool finished_ = false;
};
}  // namespace

SqliteStore::SqliteStore(std::filesystem::path file) : file_(std::move(file)) {}
SqliteStore::~SqliteStore() = default;

StoreResult<std::unique_ptr<SqliteStore>> SqliteStore::open(const std::filesystem::path& file) {
    std::unique_ptr<SqliteStore> store(new SqliteStore(file));
    auto conn = store->acquire();
    if (!conn) return storeFail(Kind::Unavailable, "cannot open the database file " + file.string());
    // WAL lets readers go on while a write is under way. The file remembers the mode, so only this
    // first connection sets it before it becomes the writer.
    if (conn->exec("PRAGMA journal_mode=WAL") != SQLITE_OK)
        return storeFail(Kind::Unavailable, std::string("cannot use write-ahead logging: ") + sqlite3_errmsg(conn->db()));
    store->writes_ = std::make_unique<SqliteWriteGroup>(std::move(conn));
    if (auto schema = store->createSchema(); !schema) return dv::unexpected(schema.error());
    store->sessions_ = std::make_unique<SqliteSessionTable>(*store);
    return store;
}

// Hands out an idle connection or opens a new one; null means the file could not be opened. The
// lock covers only the pool, so a slow open holds up no other thread.
std::unique_ptr<SqliteConnection> SqliteStore::acquire() {
    {
        std::lock_guard lock(poolMutex_);
        if (!idle_.empty()) {
            auto c = std::move(idle_.back());
            idle_.pop_back();
            return c;
        }
    }
    sqlite3* db = nullptr;
    // NOMUTEX turns off SQLite's own locking of the connection, which relies on one thread using
    // it at a time, as the pool hands it out.
    int rc = sqlite3_open_v2(file_.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite can return a handle even when opening fails, and it has to be closed all the
        // same.
        sqlite3_close_v2(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    // Unlike the WAL mode, this setting belongs to the connection and is not kept in the file, so
    // each new one needs it.
    sqlite3_exec(db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    return std::make_unique<SqliteConnection>(db);
}

// The connection must have no open transaction and no statement left mid-way. When the pool is
// full it is not stored, and is closed with the parameter.
void SqliteStore::release(std::unique_ptr<SqliteConnection> connection) {
    if (!connection) return;
    std::lock_guard lock(poolMutex_);
    if (idle_.size() < kMaxIdleConnections) idle_.push_back(std::move(connection));
}

StoreResult<std::unique_ptr<Transaction>> SqliteStore::begin(TxMode mode) {
    if (mode != TxMode::Read) {
        // If entering fails, no transaction is made, so nothing leaves a group it never joined.
        if (auto entered = writes_->enter(); !entered) return dv::unexpected(entered.error());
        return std::unique_ptr<Transaction>(new SqliteTransaction(*this, *writes_));
    }
    auto conn = acquire();
    if (!conn) return storeFail(Kind::Unavailable, "cannot open the database file");
    // A plain BEGIN takes no snapshot yet; the first SELECT of the transaction fixes what its
    // later reads see.
    if (int rc = conn->exec("BEGIN"); rc != SQLITE_OK) {
        // Built before the release, while the connection still holds the error and belongs to this
        // call.
        StoreError e = errorOf(conn->db(), rc, "begin");
        release(std::move(conn));
        return dv::unexpected(e);
    }
    return std::unique_ptr<Transaction>(new SqliteTransaction(*this, std::move(conn)));
}

// Runs at every open, so each statement has to be harmless on a file that is already set up. All
// of them share one write: an early return destroys `tx`, which leaves the group without keeping
// anything.
StoreResult<dv::Done> SqliteStore::createSchema() {
    auto tx = begin(TxMode::Exclusive);
    if (!tx) return dv::unexpected(tx.error());
    auto& conn = static_cast<SqliteTransaction&>(**tx).connection();
    std::vector<std::string> ddl;
    for (const auto& c : query::knownCollections())
        ddl.push_back("CREATE TABLE IF NOT EXISTS " + query::quoteIdentifier(c) +
                      " (seq INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT NOT NULL UNIQUE, rev INTEGER NOT NULL,"
                      " created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, doc TEXT NOT NULL)");
    // The lookups repeat these expressions exactly, so SQLite uses the indexes.
    using query::SqlDialect;
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_PlayerProfile_id\" ON \"e_PlayerProfile\" (" +
                  query::filterExpression(SqlDialect::Sqlite, {"id"}, "doc") + ")");
    // No two profiles share a nickname, also not in another letter case (the client compares
    // senders ignoring it): it is the player's id on the relay and the chat. A file from before the
    // rule gives every later holder of a shared nickname a "-<seq>" suffix first.
    const std::string nick = query::filterExpression(SqlDialect::Sqlite, {"nickname"}, "doc");
    const std::string folded = query::foldedFilterExpression(SqlDialect::Sqlite, {"nickname"}, "doc");
    // Must come before the unique indexes below, which cannot be built over duplicates. With "Ann"
    // at seq 3 and "ann" at seq 7, the lowest seq keeps its name and the other becomes "ann-7".
    // The raised revision makes a replace() based on the old text fail. Once names are unique, no
    // row matches.
    ddl.push_back("UPDATE \"e_PlayerProfile\" SET rev = rev + 1, doc = json_set(doc, '$.nickname', " + nick +
                  " || '-' || seq) WHERE " + nick + " IS NOT NULL AND seq NOT IN (SELECT MIN(seq) FROM"
                  " \"e_PlayerProfile\" GROUP BY " + folded + ")");
    ddl.push_back("DROP INDEX IF EXISTS \"e_PlayerProfile_nickname\"");
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_PlayerProfile_nickname_unique\" ON \"e_PlayerProfile\" (" +
                  nick + ")");
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_PlayerProfile_nickname_folded\" ON \"e_PlayerProfile\" (" +
                  folded + ")");
    // Not unique, since one player can have many friend rows; it only speeds up the lookup. The
    // day index on claims is of the same kind.
    ddl.push_back("CREATE INDEX IF NOT EXISTS \"e_Friend_player\" ON \"e_Friend\" (" +
                  query::filterExpression(SqlDialect::Sqlite, {"player"}, "doc") + ")");
    // A claim takes the next place of its player's date; two calls that race for one place meet
    // this unique key, and the later one runs again with the claims as they now stand.
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_RewardClaim_slot\" ON \"e_RewardClaim\" (" +
                  query::filterExpression(SqlDialect::Sqlite, {"slot"}, "doc") + ")");
    ddl.push_back("CREATE INDEX IF NOT EXISTS \"e_RewardClaim_day\" ON \"e_RewardClaim\" (" +
                  query::filterExpression(SqlDialect::Sqlite, {"day"}, "doc") + ")");
    // At most one credit document per player: a second insert is refused as a Conflict.
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_SilverCredit_player\" ON \"e_SilverCredit\" (" +
                  query::filterExpression(SqlDialect::Sqlite, {"player"}, "doc") + ")");
    ddl.push_back("CREATE TABLE IF NOT EXISTS signin_accounts (id TEXT PRIMARY KEY, name TEXT NOT NULL,"
                  " credential_hash TEXT NOT NULL, created_at INTEGER NOT NULL)");
    for (const auto& statement : SqliteSessionTable::schema()) ddl.push_back(statement);
    for (const auto& statement : ddl)
        if (int rc = conn.exec(statement.c_str()); rc != SQLITE_OK) return dv::unexpected(errorOf(conn.db(), rc, "schema"));
    return (*tx)->commit();
}

// Runs `change` once on the writer connection. If it fails, its error is returned and destroying
// `tx` gives up the write.
StoreResult<dv::Done> SqliteStore::write(const std::function<StoreResult<dv::Done>(SqliteConnection&)>& change) {
    auto tx = begin(TxMode::Write);
    if (!tx) return dv::unexpected(tx.error());
    // `change` resets its statements before commit(): once the write has left the group, the
    // writer connection is another write's.
    if (auto changed = change(static_cast<SqliteTransaction&>(**tx).connection()); !changed) return changed;
    return (*tx)->commit();
}

// There is no BEGIN here, so each statement sees its own snapshot; two statements in one `look`
// may see different states. `look` must reset its statements before it returns, because the
// connection goes straight back to the pool, also after an error.
StoreResult<dv::Done> SqliteStore::read(const std::function<StoreResult<dv::Done>(SqliteConnection&)>& look) {
    auto conn = acquire();
    if (!conn) return storeFail(Kind::Unavailable, "cannot open the database file");
    auto looked = look(*conn);
    release(std::move(conn));
    return looked;
}

// The id is the primary key, so a taken one fails as a Conflict and the existing account stays as
// it is.
StoreResult<dv::Done> SqliteStore::insertAccount(const SigninAccount& a) {
    return write([&](SqliteConnection& conn) -> StoreResult<dv::Done> {
        auto inserted = runStatement(conn, "INSERT INTO signin_accounts (id, name, credential_hash, created_at) VALUES (?1, ?2, ?3, ?4)",
                                     {{a.id}, {a.name}, {a.credentialHash}, {a.createdAt}});
        if (!inserted) return dv::unexpected(inserted.error());
        return dv::Done{};
    });
}

// An unknown id is a success with an empty optional; an error means the lookup itself failed.
StoreResult<std::optional<SigninAccount>> SqliteStore::findAccount(std::string_view id) {
    std::optional<SigninAccount> found;
    auto looked = read([&](SqliteConnection& conn) -> StoreResult<dv::Done> {
        sqlite3_stmt* stmt = conn.prepare("SELECT name, credential_hash, created_at FROM signin_accounts WHERE id = ?1");
        if (!stmt) return storeFail(Kind::Unavailable, "account lookup");
        ResetOnExit reset{stmt};
        sqlite3_bind_text(stmt, 1, id.data(), static_cast<int>(id.size()), SQLITE_TRANSIENT);
        int rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW)
            found = SigninAccount{std::string(id), columnText(stmt, 0), columnText(stmt, 1), sqlite3_column_int64(stmt, 2)};
        else if (rc != SQLITE_DONE)
            return dv::unexpected(errorOf(conn.db(), rc, "account lookup"));
        return dv::Done{};
    });
    if (!looked) return dv::unexpected(looked.error());
    return found;
}

// The table belongs to the store, so the reference must not outlive it.
SessionTable& SqliteStore::sessions() { return *sessions_; }

// Only plans `sql` and never runs it, so its parameters can stay unbound. The statement skips the
// connection's cache and is finalized before the release. The fourth column of each row holds the
// readable plan step. A failed open or preparation gives an empty list.
std::vector<std::string> SqliteStore::explain(const std::string& sql) {
    std::vector<std::string> out;
    auto conn = acquire();
    if (!conn) return out;
    sqlite3_stmt* stmt = nullptr;
    std::string text = "EXPLAIN QUERY PLAN " + sql;
    if (sqlite3_prepare_v2(conn->db(), text.c_str(), -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) out.push_back(columnText(stmt, 3));
    sqlite3_finalize(stmt);
    release(std::move(conn));
    return out;
}

}  // namespace dv::server::store
