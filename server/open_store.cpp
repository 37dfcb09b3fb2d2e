/*
 * Opens the store the settings select and seeds it before handing it over, so a caller never
 * receives a store whose seeding reported an error. The two branches differ only in how they open;
 * both end in the same base pointer, and the seeding after them is shared.
 */
#include "server/open_store.h"

#include "engine/log.h"
#include "server/seed.h"
#include "server/store/postgres_store.h"
#include "server/store/sqlite_store.h"

namespace dv::server {

store::StoreResult<std::unique_ptr<store::Store>> openStore(const Settings& settings) {
    std::unique_ptr<store::Store> opened;
    std::string url = settings.databaseUrl();
    if (url.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(settings.dataDir(), ec);
        auto file = settings.dataDir() / "dashvale.db";
        auto s = store::SqliteStore::open(file);
        if (!s) return dv::unexpected(s.error());
        dv::log::info("store", "sqlite database {}", file.string());
        opened = std::move(*s);
    } else {
        auto s = store::PostgresStore::open(url, settings.get("db-schema"));
        if (!s) return dv::unexpected(s.error());
        dv::log::info("store", "postgresql database {}", (*s)->describe());
        opened = std::move(*s);
    }
    auto seed = builtInSeed();
    if (!seed) return store::storeFail(store::StoreError::Kind::Corrupt, seed.error());
    // Runs on each open, not only the first; the bool it returns decides whether a seeding is
    // logged.
    auto seeded = seedOperatorCollections(*opened, *seed);
    if (!seeded) return dv::unexpected(seeded.error());
    if (*seeded) dv::log::info("store", "seeded the operator collections");
    return opened;
}

}  // namespace dv::server
