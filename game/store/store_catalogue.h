#pragma once
// The store catalogue, read from data/catalogue.json: the characters in display order with their
// skins, and the dog tags by index. The same file is dashvale-server's price table, so the price
// a tile shows is the price the server seeds; the client then takes the server's current prices.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "contract/json.h"
#include "engine/system.h"
#include "game/store/customize_data.h"

namespace dv::game {

struct StoreCatalogue {
    std::vector<CustomizeData::CharacterData> characters;
    std::vector<CustomizeData::DogtagData> dogtags;  // entry i has dogtagIndex i
};

inline constexpr std::size_t kMaxCatalogueBytes = 1 << 20;

// Parses a catalogue; false with the reason in `error` (a bad entry, a dog tag out of place).
bool parseStoreCatalogue(std::string_view json, StoreCatalogue& out, std::string& error);
bool loadStoreCatalogue(const std::filesystem::path& dataDir, StoreCatalogue& out, std::string& error);

// Puts the server's prices (its price table: type -> name -> "normal"/"premium" -> price, as
// GET /v1/prices answers it) on every character, skin and dog tag, so a tile shows what BuyPremium
// will charge even after an operator changed a price. An item the table has no price for gets 0,
// which the tile shows as no buy button, as the server would refuse it.
void applyServerPrices(StoreCatalogue& catalogue, const contract::Json& table);

// The catalogue of one client, read once when it starts; the customization page is built from it.
class StoreData : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;
    StoreCatalogue catalogue;
    bool load(const std::filesystem::path& dataDir, std::string& error) {
        loaded_ = loadStoreCatalogue(dataDir, catalogue, error);
        return loaded_;
    }
    bool loaded() const { return loaded_; }

  private:
    bool loaded_ = false;
};

}  // namespace dv::game
