/*
 * Charges the logged-in player for a store item and records the item in the same profile.
 * BuyPremium looks up the price, takes it from the balance, has AddContentToPlayer add the item
 * and then saves. Both changes are made to one local profile and stored by a single save, so an
 * error on the way leaves the stored profile as it was.
 */
#include "server/facets/buy_facet.h"

#include <cstdint>

#include "server/facets/queries.h"

namespace dv::server::facets {

using contract::asInt32;
using contract::BackendError;
using contract::BackendResult;
using contract::BuyResponse;
using contract::fail;
using contract::IntMap;
using contract::Json;
using contract::PlayerProfile;
using contract::PremiumBuyResponse;

namespace {
// emplace leaves an existing entry alone, so its failure doubles as the ownership test and a
// refused item keeps its count.
BackendResult<Done> addOnce(IntMap& map, const std::string& key) {
    if (!map.emplace(key, 1).second) return fail(BackendError::Kind::Refused, "the item is owned already");
    return Done{};
}
}  // namespace

BackendResult<BuyResponse> BuyFacet::BuyPremium(const std::string& buyType, const std::string& itemType,
                                                const std::string& itemName) {
    const bool premium = buyType == "premium";
    auto profile = platform_.loggedInPlayer();
    if (!profile) return unexpected(profile.error());

    auto stored = platform_.queryFirst(
        kPriceQuery, {{"itemType", Json(itemType)}, {"itemName", Json(itemName)}, {"currency", Json(premium ? "premium" : "normal")}});
    if (!stored) return unexpected(stored.error());
    // No stored value (or not a whole number) reads as 0. A negative stored price is refused
    // like a missing one: it would pay the buyer.
    std::int32_t price = stored->has_value() ? asInt32(**stored).value_or(0) : 0;
    // This and the money check below answer a successful result carrying a response code, so
    // callers must look at the code as well as at the error.
    if (price <= 0) return BuyResponse{PremiumBuyResponse::InvalidPrice, std::nullopt};

    PlayerProfile& p = *profile;
    std::int32_t& balance = premium ? p.premiumMoney : p.inGameMoney;
    // The 64-bit subtraction cannot overflow. A balance of 300 covers a price of 300, while 299
    // gives -1 and is refused.
    if (static_cast<std::int64_t>(balance) - price < 0) return BuyResponse{PremiumBuyResponse::InsufficentMoney, std::nullopt};
    balance -= price;
    if (auto added = AddContentToPlayer(p, itemType, itemName); !added) return unexpected(added.error());
    if (auto saved = platform_.save(p); !saved) return unexpected(saved.error());
    return BuyResponse{PremiumBuyResponse::Ok, std::move(p)};
}

BackendResult<Done> BuyFacet::AddContentToPlayer(PlayerProfile& profile, const std::string& itemType,
                                                 const std::string& itemName) {
    if (itemType == "character") {
        if (auto added = addOnce(profile.obtainedCharacters, itemName); !added) return added;
        // Buying a character brings its base skin.
        auto& baseSkin = profile.obtainedSkins[itemName + "_0"];
        // operator[] has just created a missing entry as 0. A base skin that is there already
        // keeps its count and does not make the character purchase fail.
        if (baseSkin == 0) baseSkin = 1;
        return Done{};
    }
    if (itemType == "skin") return addOnce(profile.obtainedSkins, itemName);
    if (itemType == "dogtag") return addOnce(profile.obtainedPlayerCards, itemName);
    return Done{};
}

}  // namespace dv::server::facets
