#pragma once
// The store the settings name: the SQLite file DATA_DIR/dashvale.db, or PostgreSQL when a
// database URL is set. Opening creates the tables and seeds the operator collections.
#include <memory>

#include "server/settings.h"
#include "server/store/store.h"

namespace dv::server {

store::StoreResult<std::unique_ptr<store::Store>> openStore(const Settings& settings);

}  // namespace dv::server
