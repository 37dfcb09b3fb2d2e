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
extern const char* const kDailyJson;
extern const char* const kRaceCourseJson;
extern const char* const kCourseBlocksJson;
extern const char* const kNicknameWordListsJson;  // {"en": [...], "tr": [...], ...}

struct OperatorSeed {
    contract::Json gameVersion;     // the e_GameVersion document
    contract::Json seasonInfo;      // the e_SeasonInfo document
    contract::Json customizePrice;  // the e_CustomizePrice document: type -> name -> currency -> price
};

// The seed built into the program (data/backend/seed.json and data/catalogue.json).
dv::Expected<OperatorSeed, std::string> builtInSeed();
// The price document of a catalogue: every character, skin and dog tag with both currencies.
dv::Expected<contract::Json, std::string> priceDocumentFromCatalogue(const contract::Json& catalogue);

// Inserts each operator collection's document when that collection is empty; true when any was
// inserted. Safe to run at every start and from several processes.
store::StoreResult<bool> seedOperatorCollections(store::Store& store, const OperatorSeed& seed);

}  // namespace dv::server
