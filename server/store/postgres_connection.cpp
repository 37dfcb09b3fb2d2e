/*
 * Runs SQL on one libpq connection and turns its outcomes into store errors. exec prepares a
 * statement text when it first meets it and keeps the name in prepared_; simple sends text
 * directly. Both pass their results through check, which sorts failures into Conflict or
 * Unavailable and may empty prepared_.
 */
#include "server/store/postgres_connection.h"

#include <cstdio>

namespace dv::server::store {

namespace {
using Kind = StoreError::Kind;

// Seventeen significant digits let a double survive the trip through text: 0.1 is sent as
// 0.10000000000000001.
std::string textParam(const query::SqlValue& v) {
    return std::visit(
        [](const auto& x) -> std::string {
            using T = std::decay_t<decltype(x)>;
            if constexpr (std::is_same_v<T, std::nullptr_t>)
                return {};
            else if constexpr (std::is_same_v<T, std::int64_t>)
                return std::to_string(x);
            else if constexpr (std::is_same_v<T, double>) {
                char buf[64];
                std::snprintf(buf, sizeof buf, "%.17g", x);
                return buf;
            } else
                return x;
        },
        v.value);
}
}  // namespace

StoreResult<PgResult> PgConnection::exec(const std::string& sql, const std::vector<query::SqlValue>& params) {
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        std::string name = "dv" + std::to_string(prepared_.size() + 1);
        PgResult prep(PQprepare(conn_, name.c_str(), sql.c_str(), static_cast<int>(params.size()), nullptr));
        // Checked before the name is recorded, so a failed preparation is tried again by the next
        // call.
        if (auto e = check(prep.r, "prepare"); !e) return dv::unexpected(e.error());
        it = prepared_.emplace(sql, name).first;
    }
    // values points into texts, so texts must be complete before the pointers are taken and must
    // outlive the call to libpq.
    std::vector<std::string> texts;
    std::vector<const char*> values;
    texts.reserve(params.size());
    for (const auto& p : params) texts.push_back(textParam(p));
    // A null pointer means SQL NULL; the empty string from textParam would arrive as empty text.
    for (size_t i = 0; i < params.size(); ++i)
        values.push_back(std::holds_alternative<std::nullptr_t>(params[i].value) ? nullptr
                                                                                 : texts[i].c_str());
    PgResult r(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()), values.data(),
                              nullptr, nullptr, 0));
    if (auto e = check(r.r, "statement"); !e) return dv::unexpected(e.error());
    return r;
}

StoreResult<dv::Done> PgConnection::simple(const std::string& sql) {
    PgResult r(PQexec(conn_, sql.c_str()));
    if (auto e = check(r.r, "statement"); !e) return dv::unexpected(e.error());
    return dv::Done{};
}

StoreResult<dv::Done> PgConnection::check(PGresult* r, std::string_view what) {
    ExecStatusType st = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (st == PGRES_COMMAND_OK || st == PGRES_TUPLES_OK) return dv::Done{};
    const char* state = r ? PQresultErrorField(r, PG_DIAG_SQLSTATE) : nullptr;
    std::string code = state ? state : "";
    std::string message = std::string(what) + ": " + (r ? PQresultErrorMessage(r) : PQerrorMessage(conn_));
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // Unique violation, serialization failure and deadlock.
    if (code == "23505" || code == "40001" || code == "40P01") return storeFail(Kind::Conflict, message);
    // This call still fails with Unavailable; the next exec prepares its statement afresh.
    if (code == "26000") prepared_.clear();  // the server forgot our statements
    return storeFail(Kind::Unavailable, message);
}

}  // namespace dv::server::store
