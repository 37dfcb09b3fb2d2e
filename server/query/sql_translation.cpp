/*
 * Builds the SQL text and its parameter list from a parsed Query, for SQLite or PostgreSQL. toSql
 * first checks the collection and that the given parameters match the needed ones, then composes
 * the select part, the joins and the filter. Values are appended to the list at the moment their
 * placeholder is written, so number and position agree. Both dialects read attributes from a JSON
 * document column, but SQLite walks the return path with json_each joins while PostgreSQL chains
 * its -> operator.
 */
#include "server/query/sql.h"

#include <algorithm>

namespace dv::server::query {

namespace {
// Numbers start at 1: the second value is ?2 in SQLite and $2 in PostgreSQL.
std::string placeholder(SqlDialect d, size_t n) { return (d == SqlDialect::Sqlite ? "?" : "$") + std::to_string(n); }

// A filter value as the engine compares it: SQLite compares SQL values (a text never equals an
// integer), PostgreSQL compares JSONB values.
dv::Expected<SqlValue, std::string> filterValue(SqlDialect d, const contract::Json& v) {
    if (v.is_object() || v.is_array()) return dv::unexpected(std::string("a filter value must be a scalar"));
    // dump() gives JSON text, so the string abc is bound as "abc" with its quotes; toSql adds the
    // ::jsonb cast that parses it back.
    if (d == SqlDialect::Postgres) return SqlValue{v.dump()};
    if (v.is_string()) return SqlValue{v.get<std::string>()};
    // json_extract yields 1 and 0 for JSON true and false, so the bound value has to take the same
    // form.
    if (v.is_boolean()) return SqlValue{std::int64_t{v.get<bool>() ? 1 : 0}};
    if (v.is_number_integer()) return SqlValue{v.get<std::int64_t>()};
    if (v.is_number_unsigned()) {
        auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return dv::unexpected(std::string("a filter value is out of range"));
        return SqlValue{static_cast<std::int64_t>(u)};
    }
    if (v.is_number_float()) return SqlValue{v.get<double>()};
    return SqlValue{nullptr};
}
}  // namespace

// This list decides which table names may enter the SQL text; toSql refuses a query on any other
// name.
const std::vector<std::string>& knownCollections() {
    static const std::vector<std::string> names = {"e_PlayerProfile", "e_GameVersion", "e_SeasonInfo",
                                                   "e_CustomizePrice", "e_Friend",
                                                   "e_RewardClaim", "e_SilverCredit"};
    return names;
}

bool isKnownCollection(std::string_view name) {
    const auto& names = knownCollections();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::string quoteIdentifier(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        // An embedded quote is doubled, as SQL requires: a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// For path {a, b} on e.doc this gives json_extract(e.doc, '$.a.b') or (e.doc -> 'a' -> 'b'). An
// index on the expression serves a filter only while both have the same form, so a change here
// must reach the indexes too.
std::string filterExpression(SqlDialect d, const std::vector<std::string>& path, std::string_view doc) {
    // Names are validated by the parser ([A-Za-z_][A-Za-z0-9_]*), so they may stand in the text.
    if (d == SqlDialect::Sqlite) {
        std::string p = "$";
        for (const auto& s : path) p += "." + s;
        return "json_extract(" + std::string(doc) + ", '" + p + "')";
    }
    std::string e = "(" + std::string(doc);
    for (const auto& s : path) e += " -> '" + s + "'";
    return e + ")";
}

// For path {a, b} PostgreSQL gets lower((e.doc -> 'a' ->> 'b') COLLATE "C"). The bracket opened in
// e is closed by the last string.
std::string foldedFilterExpression(SqlDialect d, const std::vector<std::string>& path, std::string_view doc) {
    if (d == SqlDialect::Sqlite) return "lower(" + filterExpression(d, path, doc) + ")";  // ASCII only
    // ->> on the last step gives text; under the "C" collation lower() folds ASCII only.
    std::string e = "(" + std::string(doc);
    for (size_t i = 0; i < path.size(); ++i) e += (i + 1 == path.size() ? " ->> '" : " -> '") + path[i] + "'";
    return "lower(" + e + ") COLLATE \"C\")";
}

dv::Expected<SqlQuery, std::string> toSql(const Query& q, const facets::QueryParams& params, SqlDialect d,
                                          size_t limit) {
    using dv::unexpected;
    if (!isKnownCollection(q.collection)) return unexpected("unknown collection " + q.collection);
    // The checks run both ways: a missing parameter and a surplus one are both errors. The
    // find(...)->second lookups further down rely on the first check.
    auto needed = boundParameters(q);
    for (const auto& name : needed)
        if (params.find(name) == params.end()) return unexpected("parameter @" + name + " is not bound");
    for (const auto& [name, value] : params)
        if (std::find(needed.begin(), needed.end(), name) == needed.end())
            return unexpected("parameter @" + name + " is not used by the query");

    SqlQuery out;
    const std::string table = quoteIdentifier(q.collection);
    // Pushes before numbering, so the new size is the placeholder's number. Call it once per
    // placeholder written.
    auto bind = [&](SqlValue v) {
        out.params.push_back(std::move(v));
        return placeholder(d, out.params.size());
    };
    // A name from the query and one from a parameter are both bound as text, so a parameter can't
    // alter the statement.
    auto segmentValue = [&](const PathSegment& s) -> dv::Expected<SqlValue, std::string> {
        if (s.kind == PathSegment::Kind::Name) return SqlValue{s.text};
        const auto& v = params.find(s.text)->second;
        if (!v.is_string()) return unexpected("parameter @" + s.text + " names an attribute and must be text");
        return SqlValue{v.get<std::string>()};
    };

    std::string select, joins;
    if (q.returnPath.empty()) {
        out.shape = ResultShape::Document;
        select = d == SqlDialect::Sqlite ? "SELECT e.key, e.rev, e.doc" : "SELECT e.key, e.rev, e.doc::text";
    } else if (d == SqlDialect::Sqlite) {
        // One json_each per segment: exact key matching with the key bound, no path syntax.
        std::string prev = "e.doc";
        for (size_t i = 0; i < q.returnPath.size(); ++i) {
            auto v = segmentValue(q.returnPath[i]);
            if (!v) return unexpected(v.error());
            std::string alias = "j" + std::to_string(i + 1);
            // For p.a[@k], j1 expands e.doc and j2 expands j1.value. If j1 isn't an object, '{}'
            // stands in, because json_each would fail on plain text that isn't JSON. LEFT JOIN
            // keeps the document's row, with NULLs, when a key is absent.
            std::string source = i == 0 ? prev : "CASE WHEN " + prev + ".type = 'object' THEN " + prev + ".value ELSE '{}' END";
            joins += " LEFT JOIN json_each(" + source + ") AS " + alias + " ON " + alias + ".key = " + bind(std::move(*v));
            prev = alias;
        }
        // The type goes along because value alone is ambiguous: JSON true and the number 1 both
        // arrive as 1.
        select = "SELECT " + prev + ".type, " + prev + ".value";
    } else {
        std::string e = "e.doc";
        for (const auto& s : q.returnPath) {
            auto v = segmentValue(s);
            if (!v) return unexpected(v.error());
            // The ::text cast selects the object-key form of ->, which also has an integer form
            // for array positions.
            e += " -> " + bind(std::move(*v)) + "::text";
        }
        select = "SELECT (" + e + ")::text";
    }

    std::string where;
    if (q.filter && q.filter->folded) {
        const auto& v = params.find(q.filter->param)->second;
        if (!v.is_string()) return unexpected("parameter @" + q.filter->param + " of LOWER must be text");
        std::string rhs = bind(SqlValue{v.get<std::string>()});
        // The bound side is folded by the same function as the stored side; otherwise a value with
        // capitals would never match.
        rhs = d == SqlDialect::Sqlite ? "lower(" + rhs + ")" : "lower(" + rhs + "::text COLLATE \"C\")";
        where = " WHERE " + foldedFilterExpression(d, q.filter->path, "e.doc") + " = " + rhs;
    } else if (q.filter) {
        auto v = filterValue(d, params.find(q.filter->param)->second);
        if (!v) return unexpected(v.error());
        std::string rhs = bind(std::move(*v));
        if (d == SqlDialect::Postgres) rhs += "::jsonb";
        where = " WHERE " + filterExpression(d, q.filter->path, "e.doc") + " = " + rhs;
    }
    // Ordering by seq makes LIMIT keep the same first rows on each run over unchanged data.
    out.text = select + " FROM " + table + " AS e" + joins + where + " ORDER BY e.seq LIMIT " + std::to_string(limit);
    return out;
}

}  // namespace dv::server::query
