#pragma once
// What an operator changes between seasons: the required client version, the season number and
// the price table. Each change is one revision-checked write, retried if the document changed
// meanwhile, so it is safe while the server runs.
#include <cstdint>
#include <string>

#include "contract/json.h"
#include "server/store/store.h"

namespace dv::server {

store::StoreResult<dv::Done> setGameVersion(store::Store& store, const std::string& version);
store::StoreResult<dv::Done> setSeason(store::Store& store, std::int32_t season);
// itemType "character", "skin" or "dogtag"; currency "normal" or "premium"; price from 0.
store::StoreResult<dv::Done> setPrice(store::Store& store, const std::string& itemType, const std::string& itemName,
                                        const std::string& currency, std::int32_t price);
// The price as BuyPremium reads it (the fixed price query), 0 when none is stored.
store::StoreResult<std::int32_t> readPrice(store::Store& store, const std::string& itemType,
                                           const std::string& itemName, const std::string& currency);
store::StoreResult<std::int32_t> readSeason(store::Store& store);
// The whole price table as BuyPremium charges from it: type -> name -> currency -> price, only
// the three item types (an empty object for each when nothing is stored).
store::StoreResult<contract::Json> readPriceTable(store::Store& store);

// An operator's grant of coins to one player (a support case): "silverCoin" or "premiumCoin",
// from 1, kept within the balance's 32 bits. BadQuery names what was wrong.
store::StoreResult<dv::Done> grantCoins(store::Store& store, const std::string& playerId, const std::string& rewardType,
                                        std::int32_t amount);

bool isItemType(const std::string& itemType);
bool isCurrency(const std::string& currency);

}  // namespace dv::server
