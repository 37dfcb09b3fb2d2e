#pragma once
// The store a test's dashvale-server runs on: SQLite in the test's data dir, or PostgreSQL in a
// schema of its own of the DV_TEST_PG_URL cluster, dropped when this goes.
#include <filesystem>
#include <string>
#include <vector>

#include "unit/facets/store_fixture.h"

namespace dv::testing {

class EngineStore {
public:
    EngineStore(Engine engine, std::filesystem::path dataDir) : dataDir_(std::move(dataDir)) {
        if (engine == Engine::Postgres) {
            unavailable_ = !postgresUrl();
            if (!unavailable_) schema_ = freshSchemaName();
        }
    }
    ~EngineStore() {
        if (!schema_.empty())
            if (auto s = server::store::PostgresStore::open(postgresUrl(), schema_)) (*s)->dropSchema();
    }
    EngineStore(const EngineStore&) = delete;
    EngineStore& operator=(const EngineStore&) = delete;

    // PostgreSQL without DV_TEST_PG_URL: the test skips.
    bool unavailable() const { return unavailable_; }
    static constexpr const char* kSkipReason = "DV_TEST_PG_URL is not set; scripts/test starts a PostgreSQL cluster for this";
    // The server's (and admin's) options that name this store.
    std::vector<std::string> args() const {
        std::vector<std::string> a = {"--data-dir", dataDir_.string()};
        if (!schema_.empty()) a.insert(a.end(), {"--db", postgresUrl(), "--db-schema", schema_});
        return a;
    }
    bool postgres() const { return !schema_.empty(); }
    const std::string& schema() const { return schema_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }

private:
    std::filesystem::path dataDir_;
    std::string schema_;
    bool unavailable_ = false;
};

}  // namespace dv::testing
