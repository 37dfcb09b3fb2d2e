// The backend's writes against their database, without HTTP: per engine, at 1 and 16 clients,
// a raw single-row read-modify-write loop (one transaction per update, straight SQL on a
// connection of its own, the same tables) beside SavePlayer through the server's operation
// runner, and Register of new players. Prints a table, then one JSON line.
//
//   store_rmw [--seconds S] [--engine sqlite|postgresql|both] [--db URL]
//
// PostgreSQL runs in a schema of its own (--db or DV_TEST_PG_URL), dropped at the end.
#include <libpq-fe.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "contract/json.h"
#include "dv/version.h"
#include "server/backend/operation_runner.h"
#include "server/open_store.h"
#include "server/settings.h"
#include "server/store/postgres_store.h"

namespace {

using dv::contract::Json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;
namespace backend = dv::server::backend;

// The rate counts successful operations only, while the p99 is taken over all of them, failed ones
// included.
struct Figure {
    double perSecond = 0;
    double p99Ms = 0;
    long errors = 0;
};

// One client's loop: `step(i)` is one operation, false when it failed.
using Step = std::function<bool(long)>;

// Runs one loop per client for `seconds` and gathers operations per second and the p99.
Figure measure(std::vector<Step>& steps, double seconds) {
    // Each client appends to its own vector, so recording a time takes no lock.
    std::vector<std::vector<double>> latencies(steps.size());
    std::atomic<long> errors{0};
    // The start lies 50 ms ahead so that the threads are up and waiting by then, and begin
    // together.
    auto start = Clock::now() + std::chrono::milliseconds(50);
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
    std::vector<std::thread> threads;
    for (size_t c = 0; c < steps.size(); ++c)
        threads.emplace_back([&, c] {
            std::this_thread::sleep_until(start);
            // The clock is checked between operations: one begun before the end runs to completion
            // and is counted.
            for (long i = 0; Clock::now() < end; ++i) {
                auto t0 = Clock::now();
                if (!steps[c](i)) ++errors;
                latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
        });
    for (auto& t : threads) t.join();
    std::vector<double> all;
    for (auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
    std::sort(all.begin(), all.end());
    Figure f;
    f.errors = errors;
    // 1000 operations with 10 failures over 2 s give 495 a second.
    f.perSecond = static_cast<double>(static_cast<long>(all.size()) - f.errors) / seconds;
    // In the sorted list this is index 198 of 200 samples; the min keeps the index inside the
    // list.
    if (!all.empty()) f.p99Ms = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    return f;
}

// The raw loop's change: the document parsed, one field changed, written back whole, as the
// store does with a profile.
std::string changed(const char* text, long i) {
    Json doc = Json::parse(text, nullptr, false);
    // The value follows the loop counter, so successive updates write a different document.
    // savePlayer changes the same field in the same way.
    if (doc.is_object()) doc["experience"] = i % 1000;
    return doc.dump();
}

// A client's own connection to the database file that the store has already created. Both
// statements are prepared once and reused, so the loop doesn't pay for parsing SQL.
class RawSqlite {
public:
    explicit RawSqlite(const fs::path& file) {
        // Without the create flag a missing file isn't made. NOMUTEX drops SQLite's own locking,
        // so one connection must not be used by two threads at once.
        sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        // Waits up to 5 s for a lock held by another connection, such as the store's, before
        // giving up.
        sqlite3_busy_timeout(db_, 5000);
        // Makes commits wait for the disk sync, which is a large part of what a small write costs.
        sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
        sqlite3_prepare_v2(db_, "SELECT rev, doc FROM \"e_PlayerProfile\" WHERE key = ?1", -1, &select_, nullptr);
        sqlite3_prepare_v2(db_, "UPDATE \"e_PlayerProfile\" SET rev = rev + 1, doc = ?1 WHERE key = ?2 AND rev = ?3", -1,
                           &update_, nullptr);
    }
    ~RawSqlite() {
        // Statements go before the connection, as an unfinalized one would keep it open.
        sqlite3_finalize(select_);
        sqlite3_finalize(update_);
        sqlite3_close_v2(db_);
    }
    // SQLite has one writer at a time; the clients take turns in the process, as its own busy
    // handler would sleep them for milliseconds at a time instead, and measure that sleep.
    bool update(const std::string& key, long i) {
        // Static, so one lock serves all RawSqlite objects, not one per connection. Time spent
        // waiting for it is part of the measured latency.
        static std::mutex turn;
        std::lock_guard lock(turn);
        // Takes the write lock before reading; a transaction that starts with a read could be
        // refused when it later tries to write.
        if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
        sqlite3_bind_text(select_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        bool ok = sqlite3_step(select_) == SQLITE_ROW;
        std::int64_t rev = ok ? sqlite3_column_int64(select_, 0) : 0;
        // The text pointer belongs to the statement and dies with the reset below, so the changed
        // document is built into a string first.
        std::string doc = ok ? changed(reinterpret_cast<const char*>(sqlite3_column_text(select_, 1)), i) : "";
        sqlite3_reset(select_);
        if (ok) {
            sqlite3_bind_text(update_, 1, doc.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update_, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(update_, 3, rev);
            // The update matches only the revision just read. When no row was changed, the step
            // counts as failed and is rolled back.
            ok = sqlite3_step(update_) == SQLITE_DONE && sqlite3_changes(db_) == 1;
            sqlite3_reset(update_);
        }
        // True only when the row was updated and the commit went through; a successful rollback
        // still returns false.
        return sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    }

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
};

// The same loop on a PostgreSQL connection of the client's own, against the table in this run's
// schema.
class RawPostgres {
public:
    RawPostgres(const std::string& url, const std::string& schema) : conn_(PQconnectdb(url.c_str())) {
        table_ = "\"" + schema + "\".\"e_PlayerProfile\"";
    }
    ~RawPostgres() { PQfinish(conn_); }
    bool update(const std::string& key, long i) {
        // With no working connection this fails too, so the step counts as an error.
        if (!command("BEGIN")) return false;
        const char* selectParams[] = {key.c_str()};
        PGresult* r = PQexecParams(conn_, ("SELECT rev, doc FROM " + table_ + " WHERE key = $1").c_str(), 1, nullptr,
                                   selectParams, nullptr, nullptr, 0);
        bool ok = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1;
        // PQgetvalue points into the result, so the revision and document are copied out before
        // PQclear.
        std::string rev = ok ? PQgetvalue(r, 0, 0) : "";
        std::string doc = ok ? changed(PQgetvalue(r, 0, 1), i) : "";
        PQclear(r);
        if (ok) {
            const char* updateParams[] = {doc.c_str(), key.c_str(), rev.c_str()};
            // Parameters travel as text, hence the casts. The revision condition makes the update
            // match no row if another transaction changed it after the read.
            r = PQexecParams(conn_, ("UPDATE " + table_ + " SET rev = rev + 1, doc = $1::jsonb WHERE key = $2 AND rev = $3::bigint").c_str(),
                             3, nullptr, updateParams, nullptr, nullptr, 0);
            // libpq gives the number of changed rows as a string.
            ok = PQresultStatus(r) == PGRES_COMMAND_OK && std::string(PQcmdTuples(r)) == "1";
            PQclear(r);
        }
        // The rollback also ends a transaction that an error has aborted, so the next BEGIN on
        // this connection works.
        return command(ok ? "COMMIT" : "ROLLBACK") && ok;
    }

private:
    // For statements that return no rows; one that does would count as failed.
    bool command(const char* sql) {
        PGresult* r = PQexec(conn_, sql);
        bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }
    PGconn* conn_;
    std::string table_;
};

// Belongs to one client for the whole round. coins is the amount the server last reported, which
// the next save sends back.
struct Player {
    std::string key;
    long coins = 0;
};

// Registers a new player through the runner; its profile's key, or "" on failure.
std::string registerPlayer(backend::OperationRunner& runner, const std::string& name) {
    // The call runs without a sign-in: the function passed here returns true for whatever string
    // it is given.
    backend::CallRequest call{"LoginFacet", "Register",
                              Json{{"id", "bench-" + name}, {"nickname", name}, {"gameVer", dv::kVersion}}, std::nullopt,
                              [](std::string_view) { return true; }, {}};
    auto outcome = runner.call(call);
    // Both are needed: a result without a logged-in key leaves nothing for later saves to address.
    return outcome.result && outcome.loggedInKey ? *outcome.loggedInKey : std::string();
}

bool savePlayer(backend::OperationRunner& runner, Player& p, long i) {
    // Apart from experience and coins the values stay fixed, so the saves are alike in size.
    Json data{{"rank", 2}, {"experience", i % 1000}, {"seasonRank", 3}, {"inGameMn", p.coins},
              {"playerInfo", {{"totalWins", 1}, {"totalFainted", 0}, {"totalSpecial", 2}}}};
    auto outcome = runner.call({"SavePlayerFacet", "SavePlayer", Json{{"playerSaveData", data}}, p.key, {}, {}});
    if (!outcome.result) return false;
    const Json& r = *outcome.result;
    // Keeps the server's amount, so the next save starts from what is stored and not from an old
    // figure. A reply without it leaves coins as they were.
    if (r.contains("inGameMoney") && r["inGameMoney"].is_number_integer()) p.coins = r["inGameMoney"];
    return true;
}

struct EngineRun {
    std::string engine;
    int clients;
    Figure raw, save, signUp;
};

// The columns must match the header printed by main. The ratio is 0 when the raw loop completed
// nothing.
void print(const EngineRun& r) {
    std::printf("%-11s %7d %10.0f %10.0f %7.2f %9.2f %9.2f %10.0f %9.2f %7ld\n", r.engine.c_str(), r.clients,
                r.raw.perSecond, r.save.perSecond, r.raw.perSecond > 0 ? r.save.perSecond / r.raw.perSecond : 0.0,
                r.raw.p99Ms, r.save.p99Ms, r.signUp.perSecond, r.signUp.p99Ms, r.raw.errors + r.save.errors + r.signUp.errors);
}

Json toJson(const Figure& f) { return Json{{"per_s", std::round(f.perSecond)}, {"p99_ms", f.p99Ms}, {"errors", f.errors}}; }

}  // namespace

int main(int argc, char** argv) {
    double seconds = 3;
    std::string only = "both", db;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        // Clamped to between half a second and ten minutes; measure divides by it, so it must not
        // be zero.
        if (flag == "--seconds") seconds = std::clamp(std::stod(value), 0.5, 600.0);
        else if (flag == "--engine") only = value;
        else if (flag == "--db") db = value;
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    if (db.empty())
        if (const char* env = std::getenv("DV_TEST_PG_URL")) db = env;
    std::printf("%-11s %7s %10s %10s %7s %9s %9s %10s %9s %7s\n", "engine", "clients", "raw/s", "save/s", "ratio",
                "raw p99", "save p99", "register/s", "reg p99", "errors");
    // The process ID in the directory and schema names keeps runs at the same time out of each
    // other's data.
    fs::path scratch = fs::temp_directory_path() / ("dv-store-rmw-" + std::to_string(::getpid()));
    const std::string schema = "bench_rmw_" + std::to_string(::getpid());
    std::vector<EngineRun> runs;
    for (const std::string engine : {"sqlite", "postgresql"}) {
        if (only != "both" && only != engine) continue;
        if (engine == "postgresql" && db.empty()) {
            std::printf("%-11s skipped: give --db URL or DV_TEST_PG_URL\n", engine.c_str());
            continue;
        }
        std::vector<std::string> args = {"--data-dir", (scratch / engine).string()};
        if (engine == "postgresql") args.insert(args.end(), {"--db", db, "--db-schema", schema});
        fs::create_directories(scratch / engine);
        auto settings = dv::server::parseSettings(args);
        // Settings that fail to parse become an empty store error, so one check below covers both
        // failures.
        auto store = settings ? dv::server::openStore(*settings) : dv::unexpected(dv::server::store::StoreError{});
        if (!store) {
            std::cerr << engine << ": cannot open the store: " << store.error().message << "\n";
            // The other engine still runs, and the exit status stays 0.
            continue;
        }
        backend::OperationRunner runner(**store);
        // Counts on through both rounds, so no name repeats within an engine's store. Atomic
        // because the sign-up clients draw from it at once.
        std::atomic<long> names{0};
        for (int clients : {1, 16}) {
            EngineRun run{engine, clients, {}, {}, {}};
            // Sized once: the steps below keep references to the players, which growing the vector
            // would break.
            std::vector<Player> players(static_cast<size_t>(clients));
            // Done before any timing starts, so these registrations don't count. A failed one
            // leaves an empty key.
            for (auto& p : players) p.key = registerPlayer(runner, "Rmw" + std::to_string(++names));
            std::vector<Step> steps;
            for (auto& p : players) steps.push_back([&](long i) { return savePlayer(runner, p, i); });
            run.save = measure(steps, seconds);
            steps.clear();
            std::vector<std::unique_ptr<RawSqlite>> sqliteClients;
            std::vector<std::unique_ptr<RawPostgres>> pgClients;
            for (auto& p : players) {
                if (engine == "sqlite") {
                    sqliteClients.push_back(std::make_unique<RawSqlite>(scratch / engine / "dashvale.db"));
                    // The captured pointer stays valid while the vector grows, since only the
                    // unique_ptr moves and not the client.
                    steps.push_back([c = sqliteClients.back().get(), &p](long i) { return c->update(p.key, i); });
                } else {
                    pgClients.push_back(std::make_unique<RawPostgres>(db, schema));
                    steps.push_back([c = pgClients.back().get(), &p](long i) { return c->update(p.key, i); });
                }
            }
            run.raw = measure(steps, seconds);
            steps.clear();
            // Sign-ups come last because they add rows: the saves and raw updates of this round
            // run before them, though the 16-client round starts with the rows of the first.
            for (int c = 0; c < clients; ++c)
                steps.push_back([&](long) { return !registerPlayer(runner, "Rmw" + std::to_string(++names)).empty(); });
            run.signUp = measure(steps, seconds);
            print(run);
            runs.push_back(run);
        }
        // The schema is dropped through the store while it is still open; the raw connections
        // closed at the end of each round.
        if (engine == "postgresql")
            if (auto pg = dynamic_cast<dv::server::store::PostgresStore*>(store->get())) pg->dropSchema();
    }
    std::error_code ec;
    // The error code form doesn't throw, so a failed cleanup can't cost the results printed below.
    fs::remove_all(scratch, ec);
    Json line{{"bench", "store_rmw"}, {"seconds", seconds}, {"runs", Json::array()}};
    for (const auto& r : runs)
        line["runs"].push_back(Json{{"engine", r.engine},
                                    {"clients", r.clients},
                                    {"raw_rmw", toJson(r.raw)},
                                    {"save_player", toJson(r.save)},
                                    {"save_over_raw", r.raw.perSecond > 0 ? r.save.perSecond / r.raw.perSecond : 0.0},
                                    {"register", toJson(r.signUp)}});
    std::printf("%s\n", line.dump().c_str());
    return 0;
}
