/*
 * Stores JSON documents, sign-in accounts and sessions in one PostgreSQL schema, over a bounded
 * pool of connections. open creates the schema first and then the session table object. begin
 * takes a connection from the pool and gives it to a PgTransaction, which holds it until
 * destroyed; run borrows one for a single statement. mutex_ guards idle_ and open_, where open_
 * counts pooled, borrowed and still connecting ones alike.
 */
#include "server/store/postgres_store.h"

#include <libpq-fe.h>

#include <chrono>
#include <map>

#include "server/query/sql.h"
#include "server/store/postgres_connection.h"
#include "server/store/postgres_session_table.h"

namespace dv::server::store {

namespace {
using Kind = StoreError::Kind;
constexpr long long kSetupLock = 715517;  // advisory lock key of schema setup and seeding

std::int64_t unixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Replaces libpq's default, which prints notices to stderr; the IF NOT EXISTS statements raise one
// whenever the object is already there.
void ignoreNotice(void*, const char*) {}

// Owns its connection for its whole life and keeps a reference to the store, so it must be
// destroyed before the store is.
class PgTransaction : public Transaction {
public:
    PgTransaction(PostgresStore& store, std::unique_ptr<PgConnection> conn, bool writable)
        : store_(store), conn_(std::move(conn)), writable_(writable) {}
    // The rollback must come before the release, or the next borrower would start inside this
    // transaction. Its result can be ignored: release drops a connection that has broken.
    ~PgTransaction() override {
        if (!finished_) conn_->simple("ROLLBACK");
        store_.release(std::move(conn_));
    }

    StoreResult<std::vector<Json>> run(const query::Query& q, const facets::QueryParams& params,
                                       size_t limit) override {
        auto sql = query::toSql(q, params, query::SqlDialect::Postgres, limit);
        if (!sql) return storeFail(Kind::BadQuery, sql.error());
        auto r = conn_->exec(sql->text, sql->params);
        if (!r) return dv::unexpected(r.error());
        std::vector<Json> rows;
        int n = PQntuples(r->r);
        for (int i = 0; i < n; ++i) {
            // A Document row carries key, revision and body in columns 0, 1 and 2; the other
            // shapes carry one JSON value in column 0.
            if (sql->shape == query::ResultShape::Document) {
                // With exceptions turned off, a parse failure yields a discarded value that has to
                // be tested for.
                Json doc = Json::parse(PQgetvalue(r->r, i, 2), nullptr, false);
                if (doc.is_discarded() || !doc.is_object()) return storeFail(Kind::Corrupt, "a stored document is unreadable");
                // Key and revision come from their columns and overwrite any members of the same
                // name in the body.
                doc["_key"] = std::string(PQgetvalue(r->r, i, 0));
                doc["_rev"] = std::stoll(PQgetvalue(r->r, i, 1));
                rows.push_back(std::move(doc));
            } else if (PQgetisnull(r->r, i, 0)) {
                // A NULL column reads as an empty string, which is not JSON and would be reported
                // as Corrupt without this branch.
                rows.push_back(Json(nullptr));
            } else {
                Json v = Json::parse(PQgetvalue(r->r, i, 0), nullptr, false);
                if (v.is_discarded()) return storeFail(Kind::Corrupt, "a stored value is unreadable");
                rows.push_back(std::move(v));
            }
        }
        return rows;
    }

    StoreResult<std::optional<StoredDocument>> get(std::string_view collection, std::string_view key) override {
        // The collection becomes a table name in the SQL text, where no parameter can stand, so
        // unknown names are refused first.
        if (!query::isKnownCollection(collection)) return storeFail(Kind::BadQuery, "unknown collection");
        auto r = conn_->exec("SELECT rev, doc::text FROM " + query::quoteIdentifier(collection) + " WHERE key = $1",
                             {query::SqlValue{std::string(key)}});
        if (!r) return dv::unexpected(r.error());
        if (PQntuples(r->r) == 0) return std::optional<StoredDocument>{};
        Json doc = Json::parse(PQgetvalue(r->r, 0, 1), nullptr, false);
        if (doc.is_discarded()) return storeFail(Kind::Corrupt, "a stored document is unreadable");
        return std::optional<StoredDocument>(StoredDocument{
            contract::EntityMeta{std::string(key), std::stoll(PQgetvalue(r->r, 0, 0))}, std::move(doc)});
    }

    StoreResult<contract::EntityMeta> insert(std::string_view collection, const Json& body) override {
        if (!writable_) return storeFail(Kind::BadQuery, "insert in a read transaction");
        if (!query::isKnownCollection(collection)) return storeFail(Kind::BadQuery, "unknown collection");
        std::string key = newDocumentKey();
        // $2 fills both time columns, so a new document starts with equal times and revision 1.
        auto r = conn_->exec("INSERT INTO " + query::quoteIdentifier(collection) +
                                 " (key, rev, created_at, updated_at, doc) VALUES ($1, 1, $2, $2, $3::jsonb)",
                             {query::SqlValue{key}, query::SqlValue{unixNow()}, query::SqlValue{body.dump()}});
        if (!r) return dv::unexpected(r.error());
        return contract::EntityMeta{std::move(key), 1};
    }

    // Optimistic update: the row changes only if it still has the expected revision. Expecting 4
    // on a row at 4 writes 5 and returns 5; if another writer has already made it 5, no row
    // matches.
    StoreResult<contract::EntityMeta> replace(std::string_view collection,
                                              const contract::EntityMeta& expected,
                                              const Json& body) override {
        if (!writable_) return storeFail(Kind::BadQuery, "replace in a read transaction");
        if (!query::isKnownCollection(collection)) return storeFail(Kind::BadQuery, "unknown collection");
        auto r = conn_->exec("UPDATE " + query::quoteIdentifier(collection) +
                                 " SET rev = rev + 1, updated_at = $1, doc = $2::jsonb WHERE key = $3 AND rev = $4",
                             {query::SqlValue{unixNow()}, query::SqlValue{body.dump()}, query::SqlValue{expected.key},
                              query::SqlValue{expected.revision}});
        if (!r) return dv::unexpected(r.error());
        // PQcmdTuples gives the row count as text. A key that does not exist also counts 0, so it
        // too is reported as Conflict.
        if (std::string(PQcmdTuples(r->r)) != "1") return storeFail(Kind::Conflict, "the document changed meanwhile");
        return contract::EntityMeta{expected.key, expected.revision + 1};
    }

    StoreResult<dv::Done> logSessionIn(std::string_view tokenHash, std::string_view playerKey,
                                       std::int64_t now) override {
        if (!writable_) return storeFail(Kind::BadQuery, "a login in a read transaction");
        return PostgresSessionTable::logIn(*conn_, tokenHash, playerKey, now);
    }

    StoreResult<dv::Done> commit() override {
        auto r = conn_->simple("COMMIT");
        finished_ = true;  // a failed COMMIT has ended the transaction too
        return r;
    }

    PgConnection& connection() { return *conn_; }

private:
    PostgresStore& store_;
    std::unique_ptr<PgConnection> conn_;
    bool writable_;
    bool finished_ = false;
};
}  // namespace

// PostgreSQL cuts identifiers longer than 63 bytes, so two long names could otherwise meet in one
// schema. A digit may not come first: "s1" passes, "1s" and "S1" do not.
bool isValidSchemaName(std::string_view name) {
    if (name.empty() || name.size() > 63) return false;
    for (size_t i = 0; i < name.size(); ++i) {
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || c == '_' || (i > 0 && c >= '0' && c <= '9');
        if (!ok) return false;
    }
    return true;
}

PostgresStore::PostgresStore(std::string url, std::string schema) : url_(std::move(url)), schema_(std::move(schema)) {}
PostgresStore::~PostgresStore() = default;

StoreResult<std::unique_ptr<PostgresStore>> PostgresStore::open(const std::string& url, const std::string& schema) {
    if (!isValidSchemaName(schema)) return storeFail(Kind::BadQuery, "the schema name must match [a-z_][a-z0-9_]*");
    std::unique_ptr<PostgresStore> store(new PostgresStore(url, schema));
    if (auto s = store->createSchema(); !s) return dv::unexpected(s.error());
    // The session table keeps a reference to the store, which stays valid because the store lives
    // on the heap and only its unique_ptr is moved.
    store->sessions_ = std::make_unique<PostgresSessionTable>(*store);
    return store;
}

StoreResult<std::unique_ptr<PgConnection>> PostgresStore::connect() {
    // The final argument 1 makes libpq expand dbname as a full connection string. Entries after
    // dbname override the same settings in that string, so the timeout and application name here
    // win over the URL's.
    const char* keys[] = {"dbname", "connect_timeout", "application_name", nullptr};
    const char* values[] = {url_.c_str(), "10", "dashvale-server", nullptr};
    PGconn* raw = PQconnectdbParams(keys, values, 1);
    // Wrapped before the check because a failed PGconn must also be closed with PQfinish.
    auto conn = std::make_unique<PgConnection>(raw);
    if (!raw || conn->broken()) {
        std::string why = raw ? PQerrorMessage(raw) : "out of memory";
        while (!why.empty() && why.back() == '\n') why.pop_back();
        return storeFail(Kind::Unavailable, "cannot connect to PostgreSQL: " + why);
    }
    PQsetNoticeProcessor(raw, ignoreNotice, nullptr);
    if (description_.empty())
        description_ = std::string(PQhost(raw)) + ":" + PQport(raw) + "/" + PQdb(raw) + " schema " + schema_;
    // Set on each new connection, since the statements of transactions, accounts and sessions name
    // their tables without a schema.
    if (auto r = conn->simple("SET search_path TO " + query::quoteIdentifier(schema_)); !r) return dv::unexpected(r.error());
    return conn;
}

// Waits up to ten seconds for an idle connection or a free slot, and prefers the connection
// returned last. The caller must give the connection back through release, or its slot is lost.
StoreResult<std::unique_ptr<PgConnection>> PostgresStore::acquire() {
    std::unique_lock lock(mutex_);
    if (!available_.wait_for(lock, std::chrono::seconds(10), [&] { return !idle_.empty() || open_ < kMaxConnections; }))
        return storeFail(Kind::Unavailable, "no database connection came free");
    if (!idle_.empty()) {
        auto c = std::move(idle_.back());
        idle_.pop_back();
        return c;
    }
    // The slot is taken before the lock is dropped, so callers connecting at the same time cannot
    // exceed kMaxConnections, and a slow connect does not hold up the pool. A failed connect
    // returns the slot and wakes a waiter.
    ++open_;
    lock.unlock();
    auto c = connect();
    if (!c) {
        std::lock_guard relock(mutex_);
        --open_;
        available_.notify_one();
    }
    return c;
}

void PostgresStore::release(std::unique_ptr<PgConnection> connection) {
    std::lock_guard lock(mutex_);
    // A broken connection is destroyed and its slot freed, so a later acquire can open a new one.
    // Either branch lets one waiter go on.
    if (connection && !connection->broken()) idle_.push_back(std::move(connection));
    else --open_;
    available_.notify_one();
}

StoreResult<std::unique_ptr<Transaction>> PostgresStore::begin(TxMode mode) {
    auto conn = acquire();
    if (!conn) return dv::unexpected(conn.error());
    // Repeatable read gives all statements of a read transaction the same snapshot. Plain BEGIN
    // uses the server's default isolation level.
    const char* start = mode == TxMode::Read ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN";
    if (auto r = (*conn)->simple(start); !r) {
        release(std::move(*conn));
        return dv::unexpected(r.error());
    }
    // From here the transaction owns the connection, so if taking the lock below fails, its
    // destructor rolls back and releases.
    auto tx = std::make_unique<PgTransaction>(*this, std::move(*conn), mode != TxMode::Read);
    // Exclusive transactions queue behind one another and behind createSchema, which takes the
    // same lock. PostgreSQL frees it when the transaction ends.
    if (mode == TxMode::Exclusive)
        if (auto r = tx->connection().simple("SELECT pg_advisory_xact_lock(" + std::to_string(kSetupLock) + ")"); !r)
            return dv::unexpected(r.error());
    return std::unique_ptr<Transaction>(std::move(tx));
}

// Runs all the setup in one transaction, so a failure leaves the schema as it was. It connects
// directly instead of through acquire, so the connection is not counted in open_ until setup has
// succeeded.
StoreResult<dv::Done> PostgresStore::createSchema() {
    auto conn = connect();  // search_path names a schema that may not exist yet: that is allowed
    if (!conn) return dv::unexpected(conn.error());
    PgConnection& c = **conn;
    const std::string s = query::quoteIdentifier(schema_);
    // The lock comes before any CREATE, so that processes starting together take turns; IF NOT
    // EXISTS alone does not prevent two concurrent creations from colliding.
    std::vector<std::string> ddl = {"BEGIN", "SELECT pg_advisory_xact_lock(" + std::to_string(kSetupLock) + ")",
                                    "CREATE SCHEMA IF NOT EXISTS " + s};
    // Collections share one table layout: seq follows the order of insertion, key identifies the
    // document and rev serves the check in replace.
    for (const auto& coll : query::knownCollections())
        ddl.push_back("CREATE TABLE IF NOT EXISTS " + s + "." + query::quoteIdentifier(coll) +
                      " (seq BIGSERIAL PRIMARY KEY, key TEXT NOT NULL UNIQUE, rev BIGINT NOT NULL,"
                      " created_at BIGINT NOT NULL, updated_at BIGINT NOT NULL, doc JSONB NOT NULL)");
    using query::SqlDialect;
    // PostgreSQL uses an expression index only for queries containing a matching expression, so a
    // change to what filterExpression produces also affects these indexes. IF NOT EXISTS goes by
    // name and would keep an index built on the former expression.
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_PlayerProfile_id\" ON " + s + ".\"e_PlayerProfile\" (" +
                  query::filterExpression(SqlDialect::Postgres, {"id"}, "doc") + ")");
    // No two profiles share a nickname, also not in another letter case (the client compares
    // senders ignoring it): it is the player's id on the relay and the chat. A schema from before
    // the rule gives every later holder of a shared nickname a "-<seq>" suffix first.
    const std::string profiles = s + ".\"e_PlayerProfile\"";
    const std::string nick = query::filterExpression(SqlDialect::Postgres, {"nickname"}, "doc");
    const std::string folded = query::foldedFilterExpression(SqlDialect::Postgres, {"nickname"}, "doc");
    // Has to run before the unique indexes below, whose creation fails while duplicates remain. If
    // seq 3 holds "Ann" and seq 7 "ann", MIN(seq) spares 3 and the other becomes "ann-7", with its
    // revision raised. Without duplicates no row changes.
    ddl.push_back("UPDATE " + profiles + " SET rev = rev + 1, doc = jsonb_set(doc, '{nickname}', to_jsonb((doc ->> "
                  "'nickname') || '-' || seq)) WHERE (doc ->> 'nickname') IS NOT NULL AND seq NOT IN (SELECT MIN(seq)"
                  " FROM " + profiles + " GROUP BY " + folded + ")");
    ddl.push_back("DROP INDEX IF EXISTS " + s + ".\"e_PlayerProfile_nickname\"");
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_PlayerProfile_nickname_unique\" ON " + profiles + " (" +
                  nick + ")");
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_PlayerProfile_nickname_folded\" ON " + profiles + " (" +
                  folded + ")");
    ddl.push_back("CREATE INDEX IF NOT EXISTS \"e_Friend_player\" ON " + s + ".\"e_Friend\" (" +
                  query::filterExpression(SqlDialect::Postgres, {"player"}, "doc") + ")");
    // A claim takes the next place of its player's date; two calls that race for one place meet
    // this unique key, and the later one runs again with the claims as they now stand.
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_RewardClaim_slot\" ON " + s + ".\"e_RewardClaim\" (" +
                  query::filterExpression(SqlDialect::Postgres, {"slot"}, "doc") + ")");
    ddl.push_back("CREATE INDEX IF NOT EXISTS \"e_RewardClaim_day\" ON " + s + ".\"e_RewardClaim\" (" +
                  query::filterExpression(SqlDialect::Postgres, {"day"}, "doc") + ")");
    // Allows one credit document per player; inserting a second fails as Conflict.
    ddl.push_back("CREATE UNIQUE INDEX IF NOT EXISTS \"e_SilverCredit_player\" ON " + s + ".\"e_SilverCredit\" (" +
                  query::filterExpression(SqlDialect::Postgres, {"player"}, "doc") + ")");
    ddl.push_back("CREATE TABLE IF NOT EXISTS " + s +
                  ".signin_accounts (id TEXT PRIMARY KEY, name TEXT NOT NULL, credential_hash TEXT NOT NULL,"
                  " created_at BIGINT NOT NULL)");
    for (const auto& statement : PostgresSessionTable::schema(s)) ddl.push_back(statement);
    ddl.push_back("COMMIT");
    // Stops at the first failure. The rollback also frees the advisory lock, and the connection
    // closes when conn goes out of scope.
    for (const auto& statement : ddl)
        if (auto r = c.simple(statement); !r) {
            c.simple("ROLLBACK");
            return dv::unexpected(r.error());
        }
    // The setup connection becomes the first one in the pool, with its search_path already set.
    std::lock_guard lock(mutex_);
    ++open_;
    idle_.push_back(std::move(*conn));
    return dv::Done{};
}

// CASCADE removes the tables and all their rows, accounts and sessions included.
StoreResult<dv::Done> PostgresStore::dropSchema() {
    auto conn = acquire();
    if (!conn) return dv::unexpected(conn.error());
    auto r = (*conn)->simple("DROP SCHEMA IF EXISTS " + query::quoteIdentifier(schema_) + " CASCADE");
    release(std::move(*conn));
    return r;
}

// Runs one statement that commits by itself. It borrows a connection of its own, so it does not
// see uncommitted changes of a transaction the caller has open. The result stays readable after
// the release because a PGresult is independent of its connection.
StoreResult<PgResult> PostgresStore::run(const std::string& sql, const std::vector<query::SqlValue>& params) {
    auto conn = acquire();
    if (!conn) return dv::unexpected(conn.error());
    auto r = (*conn)->exec(sql, params);
    release(std::move(*conn));
    return r;
}

// An id already taken violates the primary key and returns Conflict.
StoreResult<dv::Done> PostgresStore::insertAccount(const SigninAccount& a) {
    auto r = run("INSERT INTO signin_accounts (id, name, credential_hash, created_at) VALUES ($1, $2, $3, $4)",
                 {{a.id}, {a.name}, {a.credentialHash}, {a.createdAt}});
    if (!r) return dv::unexpected(r.error());
    return dv::Done{};
}

StoreResult<std::optional<SigninAccount>> PostgresStore::findAccount(std::string_view id) {
    auto r = run("SELECT name, credential_hash, created_at FROM signin_accounts WHERE id = $1", {{std::string(id)}});
    if (!r) return dv::unexpected(r.error());
    // An unknown id gives an empty optional, which keeps it apart from a failed query.
    if (PQntuples(r->r) == 0) return std::optional<SigninAccount>{};
    return std::optional<SigninAccount>(SigninAccount{std::string(id), PQgetvalue(r->r, 0, 0), PQgetvalue(r->r, 0, 1),
                                                      std::stoll(PQgetvalue(r->r, 0, 2))});
}

// Usable once open has set sessions_, which happens after the schema is created.
SessionTable& PostgresStore::sessions() { return *sessions_; }

}  // namespace dv::server::store
