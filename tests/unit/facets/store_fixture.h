/*
 * Opens a store for one test behind the common Store interface and cleans up after it.
 * TestStore::make picks the engine, keeps an owning pointer to the interface beside a raw pointer
 * of the concrete type, and fills the store with the built-in operator collections unless told not
 * to. Its null result has two meanings, which DV_SKIP_UNLESS_ENGINE tells apart by whether a
 * failure was recorded, so the macro belongs straight after the call.
 */
#pragma once
// A fresh store of either engine for one test: SQLite in a temporary directory, PostgreSQL in a
// schema of its own (dropped afterwards) of the cluster named by DV_TEST_PG_URL, which
// scripts/test starts. Without that variable the PostgreSQL cases skip.
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "server/seed.h"
#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"

namespace dv::testing {

enum class Engine { Sqlite, Postgres };

inline std::string engineName(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::Sqlite ? "Sqlite" : "Postgres";
}

// The result has two characters per byte: randomHex(4) gives 8. sodium_init may be called
// repeatedly; only a negative result is a failure.
inline std::string randomHex(size_t bytes) {
    if (sodium_init() < 0) std::abort();
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), bytes);
    // sodium_bin2hex also writes a closing NUL, hence the extra character that pop_back drops.
    std::string hex(bytes * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), reinterpret_cast<const unsigned char*>(raw.data()), bytes);
    hex.pop_back();
    return hex;
}

inline const char* postgresUrl() {
    const char* url = std::getenv("DV_TEST_PG_URL");
    // A variable set to an empty string counts as unset.
    return url && *url ? url : nullptr;
}

// A schema name no other test (or rerun) uses.
inline std::string freshSchemaName() {
    // The counter separates names within a process, the process id separates concurrent processes,
    // and the random part covers a reused id.
    static std::atomic<int> counter{0};
    return "t" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + "_" + randomHex(4);
}

class TemporaryDirectory {
public:
    TemporaryDirectory() : path_(std::filesystem::temp_directory_path() / ("dv-test-" + randomHex(8))) {
        std::filesystem::create_directories(path_);
    }
    ~TemporaryDirectory() {
        // The error_code overload keeps remove_all from throwing on a failed removal, since an
        // exception leaving a destructor ends the program.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class TestStore {
public:
    // nullptr when the engine is not available here (the caller skips).
    static std::unique_ptr<TestStore> make(Engine engine, bool seed = true) {
        auto t = std::unique_ptr<TestStore>(new TestStore());
        if (engine == Engine::Sqlite) {
            t->dir_ = std::make_unique<TemporaryDirectory>();
            auto s = server::store::SqliteStore::open(t->dir_->path() / "dashvale.db");
            if (!s) ADD_FAILURE() << s.error().message;
            if (!s) return nullptr;
            // Taken before the move, which empties the result; the store itself keeps its address.
            t->sqlite_ = s->get();
            t->store_ = std::move(*s);
        } else {
            const char* url = postgresUrl();
            if (!url) return nullptr;
            auto s = server::store::PostgresStore::open(url, freshSchemaName());
            if (!s) ADD_FAILURE() << s.error().message;
            if (!s) return nullptr;
            t->postgres_ = s->get();
            t->store_ = std::move(*s);
        }
        if (seed) {
            auto builtIn = server::builtInSeed();
            EXPECT_TRUE(builtIn.ok());
            auto seeded = server::seedOperatorCollections(*t->store_, *builtIn);
            EXPECT_TRUE(seeded.ok()) << (seeded ? "" : seeded.error().message);
        }
        return t;
    }
    ~TestStore() {
        // The schema goes first, while postgres_ still points to a live store.
        if (postgres_) postgres_->dropSchema();
        store_.reset();
    }
    server::store::Store& store() { return *store_; }
    server::store::SqliteStore* sqlite() { return sqlite_; }
    server::store::PostgresStore* postgres() { return postgres_; }
    // The SQLite database file (empty for PostgreSQL).
    std::filesystem::path sqliteFile() const { return dir_ ? dir_->path() / "dashvale.db" : std::filesystem::path(); }

private:
    TestStore() = default;
    // Declared before store_, so the directory is removed only after the store is destroyed.
    std::unique_ptr<TemporaryDirectory> dir_;
    std::unique_ptr<server::store::Store> store_;
    server::store::SqliteStore* sqlite_ = nullptr;
    server::store::PostgresStore* postgres_ = nullptr;
};

// Both branches return from the calling function, so use it directly in a test body.
#define DV_SKIP_UNLESS_ENGINE(testStore)                                                              \
    if (!(testStore)) {                                                                               \
        if (::testing::Test::HasFailure()) return;                                                    \
        GTEST_SKIP() << "DV_TEST_PG_URL is not set; scripts/test starts a PostgreSQL cluster for this"; \
    }

}  // namespace dv::testing
