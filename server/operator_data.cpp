#include "server/operator_data.h"

#include <functional>

#include "server/facets/queries.h"

namespace dv::server {

using contract::Json;
using store::StoreError;

namespace {
// Reads a collection's first document, lets `change` edit it (or build it when there is none)
// and writes it back under a revision check; runs again when someone else wrote first.
store::StoreResult<dv::Done> updateSingleton(store::Store& s, const char* collection,
                                               const std::function<void(Json&)>& change) {
    for (int attempt = 0; attempt < 10; ++attempt) {
        auto tx = s.begin(store::TxMode::Write);
        if (!tx) return dv::unexpected(tx.error());
        auto rows = store::runQueryText(**tx, std::string("FOR e IN ") + collection + " RETURN e", {}, 1);
        if (!rows) return dv::unexpected(rows.error());
        store::StoreResult<contract::EntityMeta> written = contract::EntityMeta{};
        if (rows->empty()) {
            Json doc = Json::object();
            change(doc);
            written = (*tx)->insert(collection, doc);
        } else {
            Json doc = rows->front();
            contract::EntityMeta meta{doc["_key"].get<std::string>(), doc["_rev"].get<std::int64_t>()};
            doc.erase("_key");
            doc.erase("_rev");
            change(doc);
            written = (*tx)->replace(collection, meta, doc);
        }
        if (!written) {
            if (written.error().kind == StoreError::Kind::Conflict) continue;
            return dv::unexpected(written.error());
        }
        auto committed = (*tx)->commit();
        if (committed || committed.error().kind != StoreError::Kind::Conflict) return committed;
    }
    return store::storeFail(StoreError::Kind::Conflict, "the document kept changing");
}

store::StoreResult<Json> firstValue(store::Store& s, const char* query, const facets::QueryParams& params) {
    auto tx = s.begin(store::TxMode::Read);
    if (!tx) return dv::unexpected(tx.error());
    auto rows = store::runQueryText(**tx, query, params, 1);
    if (!rows) return dv::unexpected(rows.error());
    return rows->empty() ? Json(nullptr) : rows->front();
}
}  // namespace

bool isItemType(const std::string& t) { return t == "character" || t == "skin" || t == "dogtag"; }
bool isCurrency(const std::string& c) { return c == "normal" || c == "premium"; }

store::StoreResult<dv::Done> setGameVersion(store::Store& s, const std::string& version) {
    return updateSingleton(s, "e_GameVersion", [&](Json& doc) { doc["gameVersion"] = version; });
}

store::StoreResult<dv::Done> setSeason(store::Store& s, std::int32_t season) {
    return updateSingleton(s, "e_SeasonInfo", [&](Json& doc) { doc["season"] = season; });
}

store::StoreResult<dv::Done> setPrice(store::Store& s, const std::string& itemType, const std::string& itemName,
                                        const std::string& currency, std::int32_t price) {
    if (!isItemType(itemType) || !isCurrency(currency) || itemName.empty() || price < 0)
        return store::storeFail(StoreError::Kind::BadQuery, "bad item type, name, currency or price");
    return updateSingleton(s, "e_CustomizePrice", [&](Json& doc) {
        if (!doc[itemType].is_object()) doc[itemType] = Json::object();
        if (!doc[itemType][itemName].is_object()) doc[itemType][itemName] = Json::object();
        doc[itemType][itemName][currency] = price;
    });
}

store::StoreResult<std::int32_t> readPrice(store::Store& s, const std::string& itemType, const std::string& itemName,
                                           const std::string& currency) {
    auto v = firstValue(
        s, facets::kPriceQuery,
        {{"itemType", Json(itemType)}, {"itemName", Json(itemName)}, {"currency", Json(currency)}});
    if (!v) return dv::unexpected(v.error());
    return contract::asInt32(*v).value_or(0);
}

store::StoreResult<Json> readPriceTable(store::Store& s) {
    auto doc = firstValue(s, "FOR e IN e_CustomizePrice RETURN e", {});
    if (!doc) return dv::unexpected(doc.error());
    Json table = Json::object();
    for (const char* type : {"character", "skin", "dogtag"})
        table[type] = doc->is_object() && doc->contains(type) && (*doc)[type].is_object() ? (*doc)[type] : Json::object();
    return table;
}

store::StoreResult<std::int32_t> readSeason(store::Store& s) {
    auto v = firstValue(s, facets::kSeasonQuery, {});
    if (!v) return dv::unexpected(v.error());
    auto season = contract::asInt32(*v);
    if (!season) return store::storeFail(StoreError::Kind::Corrupt, "no season is stored");
    return *season;
}

}  // namespace dv::server
