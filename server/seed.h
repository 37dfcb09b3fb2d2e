#pragma once
// The operator collections a new store starts with, and the writes an operator makes to them
// (dashvale-server admin): the required client version, the season and the price table.
#include <cstdint>
#include <string>

#include "contract/json.h"
#include "server/store/store.h"

namespace dv::server {

extern const char* const kSeedJson;
extern const char* const kCatalogueJson;

struct OperatorSeed {
    game::Json gameVersion;    // the e_GameVersion document
    game::Json seasonInfo;     // the e_SeasonInfo document
    game::Json customizePrice; // the e_CustomizePrice document: type -> name -> currency -> price
};

// The seed built into the program (data/backend/seed.json and data/catalogue.json).
dv::Expected<OperatorSeed, std::string> builtInSeed();
// The price document of a catalogue: every character, skin and dog tag with both currencies.
dv::Expected<game::Json, std::string> priceDocumentFromCatalogue(const game::Json& catalogue);

// Inserts each operator collection's document when that collection is empty; true when any was
// inserted. Safe to run at every start and from several processes.
store::StoreResult<bool> seedOperatorCollections(store::Store& store, const OperatorSeed& seed);

}  // namespace dv::server
