/*
 * Lets an operator grant coins and set or read the game version, season and prices in the store.
 * Each write is a read, change and replace inside one write transaction, and the whole sequence is
 * repeated when another writer got in between. The version, season and price setters share one
 * helper that edits the single document of a collection, while coin grants edit a player's
 * profile. Arguments are checked before a transaction is opened where a check is made, and reads
 * use a read transaction of their own.
 */
#include "server/operator_data.h"

#include <functional>
#include <limits>

#include "server/facets/queries.h"

namespace dv::server {

using contract::Json;
using store::StoreError;

namespace {
// Runs `write` in a write transaction and commits; runs it again from the start when someone else
// wrote first (a revision check or the commit met a conflict).
store::StoreResult<dv::Done> writeWithRetries(store::Store& s,
                                              const std::function<store::StoreResult<dv::Done>(store::Transaction&)>& write) {
    // At most ten attempts. Only conflicts from the write or the commit lead to another one; other
    // errors, and a failure to begin, are returned at once. Since `write` may run several times,
    // it must read its data afresh from the transaction it is given and leave no effects outside
    // it.
    for (int attempt = 0; attempt < 10; ++attempt) {
        auto tx = s.begin(store::TxMode::Write);
        if (!tx) return dv::unexpected(tx.error());
        if (auto written = write(**tx); !written) {
            if (written.error().kind == StoreError::Kind::Conflict) continue;
            return written;
        }
        auto committed = (*tx)->commit();
        if (committed || committed.error().kind != StoreError::Kind::Conflict) return committed;
    }
    return store::storeFail(StoreError::Kind::Conflict, "the document kept changing");
}

// Drops the new key and revision that a write returns, as the callers need only success or the
// error.
store::StoreResult<dv::Done> done(const store::StoreResult<contract::EntityMeta>& written) {
    if (!written) return dv::unexpected(written.error());
    return dv::Done{};
}

// Reads a collection's first document, lets `change` edit it (or build it when there is none)
// and writes it back under a revision check.
store::StoreResult<dv::Done> updateSingleton(store::Store& s, const char* collection,
                                               const std::function<void(Json&)>& change) {
    return writeWithRetries(s, [&](store::Transaction& tx) -> store::StoreResult<dv::Done> {
        // The collection name becomes part of the query text, so it must be a fixed name, as the
        // literals passed below are.
        auto rows = store::runQueryText(tx, std::string("FOR e IN ") + collection + " RETURN e", {}, 1);
        if (!rows) return dv::unexpected(rows.error());
        if (rows->empty()) {
            Json doc = Json::object();
            change(doc);
            return done(tx.insert(collection, doc));
        }
        Json doc = rows->front();
        // The key and revision are taken before they are erased from the document: replace needs
        // them to find the row and to notice that someone else changed it since the read.
        contract::EntityMeta meta{doc["_key"].get<std::string>(), doc["_rev"].get<std::int64_t>()};
        doc.erase("_key");
        doc.erase("_rev");
        change(doc);
        return done(tx.replace(collection, meta, doc));
    });
}

// Gives the first row of a query, or JSON null when there is none, so callers can tell an empty
// result from a store error.
store::StoreResult<Json> firstValue(store::Store& s, const char* query, const facets::QueryParams& params) {
    auto tx = s.begin(store::TxMode::Read);
    if (!tx) return dv::unexpected(tx.error());
    auto rows = store::runQueryText(**tx, query, params, 1);
    if (!rows) return dv::unexpected(rows.error());
    return rows->empty() ? Json(nullptr) : rows->front();
}
}  // namespace

store::StoreResult<dv::Done> grantCoins(store::Store& s, const std::string& playerId, const std::string& rewardType,
                                        std::int32_t amount) {
    if ((rewardType != "silverCoin" && rewardType != "premiumCoin") || amount < 1)
        return store::storeFail(StoreError::Kind::BadQuery, "coins are silverCoin or premiumCoin, from 1");
    return writeWithRetries(s, [&](store::Transaction& tx) -> store::StoreResult<dv::Done> {
        auto rows = store::runQueryText(tx, facets::kFindPlayerQuery, {{"id", Json(playerId)}}, 1);
        if (!rows) return dv::unexpected(rows.error());
        auto profile = rows->empty() ? std::nullopt : facets::profileFromStored(rows->front());
        if (!profile) return store::storeFail(StoreError::Kind::BadQuery, "no readable profile has this id");
        // A reference into the profile, so the addition below changes what toJson writes. The
        // profile is read again on each attempt, so a retried grant is added once.
        std::int32_t& balance = rewardType == "silverCoin" ? profile->inGameMoney : profile->premiumMoney;
        // The sum is made in 64 bits, as a 32-bit one could overflow before it is compared. A
        // balance of 2147483600 plus 100 gives 2147483700, above 2147483647, and is refused. No
        // lower bound is needed because amount is at least 1.
        if (static_cast<std::int64_t>(balance) + amount > std::numeric_limits<std::int32_t>::max())
            return store::storeFail(StoreError::Kind::BadQuery, "the balance would overflow");
        balance += amount;
        return done(tx.replace("e_PlayerProfile", profile->entity, contract::toJson(*profile)));
    });
}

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
    // Missing levels are created on the way, and other prices stay. On an empty document, skin,
    // "red", normal and 50 give {"skin": {"red": {"normal": 50}}}; setting premium later adds a
    // second entry beside normal.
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
    // A price that is not stored, or is not a 32-bit integer, reads as 0, so the caller cannot
    // tell it from a stored price of 0.
    return contract::asInt32(*v).value_or(0);
}

store::StoreResult<Json> readPriceTable(store::Store& s) {
    auto doc = firstValue(s, "FOR e IN e_CustomizePrice RETURN e", {});
    if (!doc) return dv::unexpected(doc.error());
    // The table has all three item types even when no document is stored; an absent or non-object
    // type becomes {}, so callers can index it without checking.
    Json table = Json::object();
    for (const char* type : {"character", "skin", "dogtag"})
        table[type] = doc->is_object() && doc->contains(type) && (*doc)[type].is_object() ? (*doc)[type] : Json::object();
    return table;
}

store::StoreResult<std::int32_t> readSeason(store::Store& s) {
    auto v = firstValue(s, facets::kSeasonQuery, {});
    if (!v) return dv::unexpected(v.error());
    auto season = contract::asInt32(*v);
    // Unlike a price, a season has no default: a missing or non-integer value is reported as
    // Corrupt.
    if (!season) return store::storeFail(StoreError::Kind::Corrupt, "no season is stored");
    return *season;
}

}  // namespace dv::server
