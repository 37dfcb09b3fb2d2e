// Query texts reach the query layer; any bytes must parse or be refused, and whatever parses
// must translate to SQL whose text holds none of the bound values. The bound value carries a
// control byte no query text can pass the parser with, so finding it in the SQL means a value was
// written into the statement instead of bound (a name that merely reads "marker" is no finding).
#include <cstdint>
#include <string>
#include <string_view>

#include "server/query/query.h"
#include "server/query/sql.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dv::server::query;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto q = parseQuery(text);
    if (!q) return 0;
    const std::string marker = "'\x01marker\"value";
    dv::server::facets::QueryParams params;
    for (const auto& name : boundParameters(*q)) params[name] = marker;
    for (SqlDialect d : {SqlDialect::Sqlite, SqlDialect::Postgres}) {
        auto sql = toSql(*q, params, d, 1);
        if (sql && sql->text.find('\x01') != std::string::npos) __builtin_trap();
    }
    return 0;
}
