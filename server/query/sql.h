#pragma once
// Translation of a parsed query into one SQL statement for either store engine. The statement's
// text holds only what the query's grammar allows (known collection, validated attribute names);
// every value, and every attribute name given as a parameter, is a bound parameter.
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "server/facets/backend_platform.h"
#include "server/query/query.h"

namespace dv::server::query {

enum class SqlDialect { Sqlite, Postgres };

struct SqlValue {
    std::variant<std::nullptr_t, std::int64_t, double, std::string> value;
};
inline SqlValue sqlText(std::string_view s) { return SqlValue{std::string(s)}; }
inline SqlValue sqlNumber(std::int64_t n) { return SqlValue{n}; }

// Document: rows of (key, rev, doc text). Value: SQLite rows of (json type, value); PostgreSQL
// rows of one column, the value as JSON text (NULL when the path names nothing).
enum class ResultShape { Document, Value };

struct SqlQuery {
    std::string text;
    std::vector<SqlValue> params;
    ResultShape shape = ResultShape::Value;
};

// The collections a query may name; every one is a table of the store.
bool isKnownCollection(std::string_view name);
const std::vector<std::string>& knownCollections();

// The expression a FILTER on `path` compiles to; the stores index profiles on exactly these.
std::string filterExpression(SqlDialect dialect, const std::vector<std::string>& path, std::string_view docColumn);
// The same for a LOWER(...) filter: the text at `path` with A-Z folded to a-z.
std::string foldedFilterExpression(SqlDialect dialect, const std::vector<std::string>& path, std::string_view docColumn);

dv::Expected<SqlQuery, std::string> toSql(const Query& query, const facets::QueryParams& params,
                                          SqlDialect dialect, size_t limit);

// Double-quoted SQL identifier (for validated names only).
std::string quoteIdentifier(std::string_view name);

}  // namespace dv::server::query
