#pragma once
// The document store behind the backend: collections of JSON documents with a key and a
// revision, queried through the query layer, changed inside transactions; beside them the
// sign-in provider's accounts and the backend's client sessions (session_table.h). Two engines
// implement it, SQLite (sqlite_store) and PostgreSQL (postgres_store).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/expected.h"
#include "server/facets/backend_platform.h"
#include "server/query/query.h"

namespace dv::server::store {

using contract::Json;

struct StoreError {
    enum class Kind {
        Conflict,     // a revision check or unique key failed: the caller may retry
        Unavailable,  // the engine could not be reached or was busy too long
        BadQuery,     // the query is outside the subset or its parameters do not fit
        Corrupt,      // a stored document is unreadable
    };
    Kind kind;
    std::string message;
};

template <typename T>
using StoreResult = dv::Expected<T, StoreError>;

inline dv::Unexpected<StoreError> storeFail(StoreError::Kind kind, std::string message) {
    return dv::unexpected(StoreError{kind, std::move(message)});
}

struct StoredDocument {
    contract::EntityMeta meta;
    Json body;
};

// Read: a consistent snapshot, no writes. Write: may change documents. Exclusive: a write that
// also keeps every other Exclusive transaction out (schema setup and seeding).
enum class TxMode { Read, Write, Exclusive };

class Transaction {
public:
    virtual ~Transaction() = default;  // rolls back unless committed

    // Whole-document results carry "_key" and "_rev"; at most `limit` values.
    virtual StoreResult<std::vector<Json>> run(const query::Query& query, const facets::QueryParams& params,
                                               size_t limit) = 0;
    virtual StoreResult<std::optional<StoredDocument>> get(std::string_view collection, std::string_view key) = 0;
    // A new document with a fresh key at revision 1; Conflict when a unique index refuses it.
    virtual StoreResult<contract::EntityMeta> insert(std::string_view collection, const Json& body) = 0;
    // Replaces the document only if it still has `expected.revision`; Conflict otherwise.
    virtual StoreResult<contract::EntityMeta> replace(std::string_view collection,
                                                      const contract::EntityMeta& expected,
                                                      const Json& body) = 0;
    // Names the player on a client session (session_table.h) and marks it used at `now`, so a
    // login is kept or lost with the call that made it. Nothing for an unknown hash.
    virtual StoreResult<dv::Done> logSessionIn(std::string_view tokenHash, std::string_view playerKey,
                                               std::int64_t now) = 0;
    virtual StoreResult<dv::Done> commit() = 0;
};

// An account of the sign-in provider. The credential is kept only as its hash.
struct SigninAccount {
    std::string id;
    std::string name;
    std::string credentialHash;
    std::int64_t createdAt = 0;
};

class SessionTable;

class Store {
public:
    virtual ~Store() = default;
    virtual std::string_view engine() const = 0;  // "sqlite" or "postgresql"
    virtual StoreResult<std::unique_ptr<Transaction>> begin(TxMode mode) = 0;
    virtual StoreResult<dv::Done> insertAccount(const SigninAccount& account) = 0;
    virtual StoreResult<std::optional<SigninAccount>> findAccount(std::string_view id) = 0;
    virtual SessionTable& sessions() = 0;
};

// Parses the query text and runs it in `tx`: the path every query of the operations takes.
StoreResult<std::vector<Json>> runQueryText(Transaction& tx, std::string_view text,
                                            const facets::QueryParams& params, size_t limit);

// A fresh random document key (32 hex digits).
std::string newDocumentKey();

}  // namespace dv::server::store
