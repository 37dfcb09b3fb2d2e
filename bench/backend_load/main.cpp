// Load on the backend: N clients each create a device account, sign in and register, then loop
// SavePlayer / AddReward / BuyPremium for S seconds. Prints operations per second and the p50
// and p99 latency of one call, then whole sign-ups of new players per second, per engine, then
// one JSON line.
//
//   backend_load [--clients N] [--seconds S] [--engine sqlite|postgresql|both] [--db URL]
//   backend_load --url http://127.0.0.1:PORT ...     against a server already running
//
// With --engine it starts dashvale-server itself (next to this program in the build tree) on
// a temporary data dir, and for PostgreSQL in a schema of its own (--db or DV_TEST_PG_URL).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>

#include "base/address.h"
#include "contract/json.h"
#include "dv/version.h"
#include "server/store/postgres_store.h"

// Measures a backend over HTTP, either one already running or a server process started here for
// one engine at a time. Worker threads sign in, wait for a common start time, then time their
// calls until a common end, each into its own tally. The tallies are pooled after the threads are
// joined, and a second phase then counts whole sign-ups on fresh connections. Each result becomes
// a table row and an entry in one JSON object, which is printed last. A started server has to be
// stopped before its schema and scratch folder are removed.
extern char** environ;

namespace {

using dv::contract::Json;
using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

struct Options {
    int clients = 16;
    double seconds = 10;
    std::string engine = "both";
    std::string db;
    std::string url;
};

// Written by one client thread without a lock; measure() reads it after joining that thread. The
// latencies include calls that failed, since the time is recorded before the answer is looked at.
struct ClientStats {
    std::vector<double> latenciesMs;
    long errors = 0;
};

// What one engine's measurement comes to. seconds is the length asked for, not a measured one, and
// the printed rate is ops divided by it.
struct Run {
    std::string label;
    long ops = 0;
    long errors = 0;
    double seconds = 0;
    double p50 = 0, p99 = 0;
    double signUps = 0;  // whole sign-ups (account, proof, session, Register) per second
};

// One client's connection and session. It starts signed out: session_ stays empty until signIn()
// fills it, and post() sends the Authorization header only when it is set.
class Caller {
public:
    Caller(const std::string& host, int port) : http_(host, port) {
        http_.set_keep_alive(true);
        http_.set_tcp_nodelay(true);
        http_.set_read_timeout(30, 0);
    }
    // The answer's JSON, or nullopt for no answer or a status other than `expected`/409.
    std::optional<Json> post(const std::string& path, const Json& body, int expected = 200) {
        // A 409 counts as an answer because the load provokes refusals on purpose, such as a daily
        // reward claimed again. Parsing runs with exceptions off, so a body that is not JSON comes
        // back as nullopt, the same as a dropped connection.
        httplib::Headers h;
        if (!session_.empty()) h.emplace("Authorization", "Bearer " + session_);
        auto res = http_.Post(path.c_str(), h, body.dump(), "application/json");
        if (!res || (res->status != expected && res->status != 409)) return std::nullopt;
        Json j = Json::parse(res->body, nullptr, false);
        return j.is_discarded() ? std::nullopt : std::optional<Json>(j);
    }
    // The steps build on each other: the account's id and credential buy a proof, a session is
    // opened, and Register then sends the proof under that session. Creating an account or a
    // session is expected to answer 201, the other calls 200.
    bool signIn(int n) {
        auto account = post("/signin/v1/accounts", Json{{"name", "Load " + std::to_string(n)}}, 201);
        if (!account) return false;
        auto proof = post("/signin/v1/proofs", Json{{"id", (*account)["id"]}, {"credential", (*account)["credential"]}});
        auto session = post("/v1/sessions", Json::object(), 201);
        if (!proof || !session) return false;
        // Has to be stored before Register is posted, as post() takes the bearer token from here.
        session_ = (*session)["session"];
        auto reg = post("/v1/call/LoginFacet/Register",
                        Json{{"args", {{"id", (*account)["id"]}, {"nickname", (*account)["name"]}, {"gameVer", dv::kVersion}}},
                             {"proof", (*proof)["proof"]}});
        return reg.has_value();
    }

private:
    httplib::Client http_;
    std::string session_;
};

const char* kItems[][2] = {{"skin", "igor_1"}, {"skin", "eva_1"}, {"skin", "taiga_1"}, {"skin", "dwayne_1"},
                           {"skin", "mary_1"}, {"skin", "lily_1"}, {"dogtag", "bronze"}, {"dogtag", "silver"},
                           {"dogtag", "gold"},  {"character", "taiga"}, {"character", "dwayne"}};

// The body of one load thread. It signs in before the common start, so that cost stays out of the
// latencies, then makes one call at a time until end. A client whose sign-in fails records one
// error and makes no calls.
void clientLoop(const std::string& host, int port, int n, Clock::time_point start, Clock::time_point end,
                std::atomic<int>& ready, ClientStats& stats) {
    Caller c(host, port);
    if (!c.signIn(n)) {
        ++stats.errors;
        ++ready;
        return;
    }
    ++ready;
    // Returns at once if sign-in ran past the start; such a client simply has less time, since end
    // is fixed.
    std::this_thread::sleep_until(start);
    // The balance last reported by the server, sent back in the next save so that the save agrees
    // with what rewards and purchases did to it. It is 0 until a profile arrives.
    int coins = 0;
    for (long i = 0; Clock::now() < end; ++i) {
        Json body;
        std::string path;
        // Cycles save, reward, purchase, so the three kinds of call are evenly mixed whatever the
        // speed.
        switch (i % 3) {
            case 0:
                path = "/v1/call/SavePlayerFacet/SavePlayer";
                body = Json{{"args", {{"playerSaveData", {{"rank", 2}, {"experience", static_cast<int>(i % 1000)}, {"seasonRank", 3},
                                                          {"inGameMn", coins},
                                                          {"playerInfo", {{"totalWins", 1}, {"totalFainted", 0}, {"totalSpecial", 2}}}}}}}};
                break;
            case 1:
                // The first ad reward of data/daily.json: paid once a date, refused (409) after
                // that, each time through the whole claim check against the player's claims.
                path = "/v1/call/RewardAddFacet/AddReward";
                body = Json{{"args", {{"rewardType", "silverCoin"}, {"rewardCount", 100}}}};
                break;
            default: {
                // i / 3 counts purchases, so each one takes the next item: i = 2 buys entry 0, i =
                // 5 entry 1, and i = 35 wraps back to entry 0 after all 11.
                const auto& item = kItems[(i / 3) % (sizeof kItems / sizeof kItems[0])];
                path = "/v1/call/BuyFacet/BuyPremium";
                body = Json{{"args", {{"buyType", "normal"}, {"itemType", item[0]}, {"itemName", item[1]}}}};
            }
        }
        auto t0 = Clock::now();
        auto answer = c.post(path, body);
        stats.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        if (!answer) {
            ++stats.errors;
            continue;
        }
        const Json& r = (*answer)["result"];
        // The profile sits under a different key depending on the call. When neither key is there,
        // as a refusal may have it, coins keeps its last value.
        const Json* p = r.contains("playerProfile") ? &r["playerProfile"] : r.contains("player") ? &r["player"] : nullptr;
        if (p && p->is_object()) coins = (*p)["inGameMoney"];
    }
}

// New players signing up back to back, each on a connection of its own as a new device would,
// from every client at once for S seconds.
double signUpsPerSecond(const std::string& host, int port, const Options& o) {
    std::atomic<long> done{0};
    // Shared by all the threads, so no two sign-ups use the same number. It starts far above the
    // client numbers from 0 up that measure() signs in with: the first name here is "Load
    // 1000001".
    std::atomic<int> names{1000000};
    auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    std::vector<std::thread> threads;
    for (int i = 0; i < o.clients; ++i)
        threads.emplace_back([&] {
            // The clock is checked between sign-ups, so one begun before the end is completed and
            // counted. The temporary Caller closes its connection after each sign-up.
            while (Clock::now() < end)
                if (Caller(host, port).signIn(++names)) ++done;
        });
    for (auto& t : threads) t.join();
    return static_cast<double>(done) / o.seconds;
}

// Runs the call load first and the sign-up load after it, so that neither disturbs the other's
// figures.
Run measure(const std::string& label, const std::string& host, int port, const Options& o) {
    // Sized before any thread starts, because each thread holds a reference to its element and a
    // growing vector would move them.
    std::vector<ClientStats> stats(static_cast<size_t>(o.clients));
    std::vector<std::thread> threads;
    std::atomic<int> ready{0};
    // Sign-in happens before the clock starts; allow it a generous moment.
    auto start = Clock::now() + std::chrono::milliseconds(500 + 20 * o.clients);
    auto end = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(o.seconds));
    for (int i = 0; i < o.clients; ++i)
        threads.emplace_back(clientLoop, host, port, i, start, end, std::ref(ready), std::ref(stats[static_cast<size_t>(i)]));
    for (auto& t : threads) t.join();
    Run run{label};
    std::vector<double> all;
    for (auto& s : stats) {
        run.errors += s.errors;
        all.insert(all.end(), s.latenciesMs.begin(), s.latenciesMs.end());
    }
    run.ops = static_cast<long>(all.size()) - run.errors;
    run.seconds = o.seconds;
    std::sort(all.begin(), all.end());
    // With no samples the percentiles stay 0. Otherwise they are read by index from the sorted
    // list: 1000 samples give entry 500 for p50 and entry 990 for p99.
    if (!all.empty()) {
        run.p50 = all[all.size() / 2];
        run.p99 = all[std::min(all.size() - 1, all.size() * 99 / 100)];
    }
    run.signUps = signUpsPerSecond(host, port, o);
    return run;
}

// dashvale-server started for one engine; stopped by pid when it goes.
struct SpawnedServer {
    // -1 means no process. The destructor's check for a positive pid matters, because kill() with
    // -1 would signal every process the user may signal. Waiting after SIGTERM reaps the child and
    // guarantees the server is gone when the object is.
    pid_t pid = -1;
    int port = 0;
    ~SpawnedServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            int status;
            ::waitpid(pid, &status, 0);
        }
    }
};

// Starts the server on a free port and blocks until it reports that port on its standard output.
// On false after a successful start, out still holds the pid, so its destructor cleans up.
bool spawnServer(const std::vector<std::string>& args, SpawnedServer& out) {
    fs::path self = fs::read_symlink("/proc/self/exe");
    // Two levels up from this program, then down into apps: /b/bench/backend_load leads to
    // /b/apps/dashvale-server/dashvale-server.
    fs::path binary = self.parent_path().parent_path() / "apps" / "dashvale-server" / "dashvale-server";
    std::vector<std::string> full = {binary.string(), "--http", "127.0.0.1:0"};
    full.insert(full.end(), args.begin(), args.end());
    // These pointers refer into the strings of full, so full must not change or go away before the
    // spawn. The list has to end with a null pointer.
    std::vector<char*> argv;
    for (auto& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    int fds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the server, while the copy made on
    // descriptor 1 survives. The parent closes its write end after the spawn, as otherwise the
    // read loop would never see end of file if the server died.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    int rc = posix_spawn(&out.pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        std::cerr << "cannot start " << binary << "\n";
        out.pid = -1;
        return false;
    }
    std::string line;
    char ch;
    // Read a byte at a time so that it can stop right at the wanted line. End of file means the
    // server closed its output without announcing a port, and the start counts as failed.
    while (::read(fds[0], &ch, 1) == 1) {
        if (ch != '\n') {
            line += ch;
            continue;
        }
        if (line.rfind("listening http 127.0.0.1:", 0) == 0) {
            out.port = std::stoi(line.substr(25));
            ::close(fds[0]);
            return true;
        }
        line.clear();
    }
    ::close(fds[0]);
    return false;
}

void print(const Run& r, int clients, Json& line) {
    std::printf("%-12s %7d %7.0f %9ld %10.1f %8.2f %8.2f %7ld %10.1f\n", r.label.c_str(), clients, r.seconds, r.ops,
                static_cast<double>(r.ops) / r.seconds, r.p50, r.p99, r.errors, r.signUps);
    line["runs"].push_back(Json{{"engine", r.label}, {"clients", clients}, {"ops_per_s", static_cast<double>(r.ops) / r.seconds},
                                {"p50_ms", r.p50}, {"p99_ms", r.p99}, {"errors", r.errors},
                                {"signups_per_s", r.signUps}});
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string flag = argv[i], value = argv[i + 1];
        // At least one client, and between 1 and 600 seconds, so the later divisions by seconds
        // never meet a zero.
        if (flag == "--clients") o.clients = std::max(1, std::stoi(value));
        else if (flag == "--seconds") o.seconds = std::clamp(std::stod(value), 1.0, 600.0);
        else if (flag == "--engine") o.engine = value;
        else if (flag == "--db") o.db = value;
        else if (flag == "--url") o.url = value;
        else {
            std::cerr << "unknown option " << flag << "\n";
            return 2;
        }
    }
    Json line{{"bench", "backend_load"}, {"seconds", o.seconds}, {"runs", Json::array()}};
    std::printf("%-12s %7s %7s %9s %10s %8s %8s %7s %10s\n", "engine", "clients", "seconds", "ops", "ops/s", "p50 ms", "p99 ms",
                "errors", "signups/s");
    // A server already running is measured once, under the label "server"; the engine and database
    // options play no part.
    if (!o.url.empty()) {
        auto url = dv::parseHttpUrl(o.url);
        if (!url) {
            std::cerr << "--url wants http://HOST:PORT, not " << o.url << "\n";
            return 2;
        }
        print(measure("server", url->host, url->port, o), o.clients, line);
        std::printf("%s\n", line.dump().c_str());
        return 0;
    }
    if (o.db.empty())
        if (const char* env = std::getenv("DV_TEST_PG_URL")) o.db = env;
    // The process id keeps two runs at the same time from sharing a data folder; the schema name
    // below uses it for the same reason.
    fs::path scratch = fs::temp_directory_path() / ("dv-bench-" + std::to_string(::getpid()));
    for (const std::string engine : {"sqlite", "postgresql"}) {
        if (o.engine != "both" && o.engine != engine) continue;
        std::vector<std::string> args = {"--data-dir", (scratch / engine).string(), "--http-threads", std::to_string(std::max(64, o.clients * 2))};
        std::string schema = "bench_" + std::to_string(::getpid());
        if (engine == "postgresql") {
            if (o.db.empty()) {
                std::printf("%-12s skipped: give --db URL or DV_TEST_PG_URL\n", engine.c_str());
                continue;
            }
            args.insert(args.end(), {"--db", o.db, "--db-schema", schema});
        }
        {
            // The inner block ends the server's life before the schema is dropped below, so no
            // server is still using the tables.
            SpawnedServer server;
            if (!spawnServer(args, server)) {
                std::cerr << engine << ": the server did not start\n";
                continue;
            }
            print(measure(engine, "127.0.0.1", server.port, o), o.clients, line);
        }
        if (engine == "postgresql")
            if (auto s = dv::server::store::PostgresStore::open(o.db, schema)) (*s)->dropSchema();
    }
    // The error_code form does not throw, so a folder that cannot be removed does not cost the
    // JSON line.
    std::error_code ec;
    fs::remove_all(scratch, ec);
    std::printf("%s\n", line.dump().c_str());
    return 0;
}
