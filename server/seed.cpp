#include "server/seed.h"

namespace dv::server {

using contract::Json;

dv::Expected<Json, std::string> priceDocumentFromCatalogue(const Json& catalogue) {
    using dv::unexpected;
    Json doc = Json::object();
    doc["character"] = Json::object();
    doc["skin"] = Json::object();
    doc["dogtag"] = Json::object();
    auto put = [&](const char* type, const Json& item, const char* nameField) -> bool {
        auto name = contract::readText(item, nameField);
        auto normal = contract::readInt32(item, "priceNormal");
        auto premium = contract::readInt32(item, "pricePremium");
        if (!name || !normal || !premium) return false;
        Json price = Json::object();
        price["normal"] = std::max(*normal, 0);
        price["premium"] = std::max(*premium, 0);
        doc[type][*name] = price;
        return true;
    };
    if (!catalogue.contains("characters") || !catalogue["characters"].is_array() || !catalogue.contains("dogtags") ||
        !catalogue["dogtags"].is_array())
        return unexpected(std::string("the catalogue needs characters and dogtags lists"));
    for (const auto& c : catalogue["characters"]) {
        if (!put("character", c, "characterName")) return unexpected(std::string("a character entry is incomplete"));
        if (c.contains("characterSkins"))
            for (const auto& s : c["characterSkins"])
                if (!put("skin", s, "skinName")) return unexpected(std::string("a skin entry is incomplete"));
    }
    for (const auto& d : catalogue["dogtags"])
        if (!put("dogtag", d, "dogtagName")) return unexpected(std::string("a dog-tag entry is incomplete"));
    return doc;
}

dv::Expected<OperatorSeed, std::string> builtInSeed() {
    using dv::unexpected;
    Json seed = Json::parse(kSeedJson, nullptr, false);
    Json catalogue = Json::parse(kCatalogueJson, nullptr, false);
    if (seed.is_discarded() || catalogue.is_discarded()) return unexpected(std::string("the built-in seed is not JSON"));
    if (!seed.contains("e_GameVersion") || !seed.contains("e_SeasonInfo"))
        return unexpected(std::string("the built-in seed lacks e_GameVersion or e_SeasonInfo"));
    auto prices = priceDocumentFromCatalogue(catalogue);
    if (!prices) return unexpected(prices.error());
    return OperatorSeed{seed["e_GameVersion"], seed["e_SeasonInfo"], std::move(*prices)};
}

store::StoreResult<bool> seedOperatorCollections(store::Store& store, const OperatorSeed& seed) {
    auto tx = store.begin(store::TxMode::Exclusive);
    if (!tx) return dv::unexpected(tx.error());
    bool inserted = false;
    const std::pair<const char*, const Json*> docs[] = {
        {"e_GameVersion", &seed.gameVersion}, {"e_SeasonInfo", &seed.seasonInfo}, {"e_CustomizePrice", &seed.customizePrice}};
    for (const auto& [collection, doc] : docs) {
        auto existing = store::runQueryText(**tx, std::string("FOR e IN ") + collection + " RETURN e", {}, 1);
        if (!existing) return dv::unexpected(existing.error());
        if (!existing->empty()) continue;
        if (auto r = (*tx)->insert(collection, *doc); !r) return dv::unexpected(r.error());
        inserted = true;
    }
    if (auto c = (*tx)->commit(); !c) return dv::unexpected(c.error());
    return inserted;
}

}  // namespace dv::server
