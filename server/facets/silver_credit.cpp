/*
 * Bounds the silver a save adds by the time since the last credit. One object serves one save:
 * creditFor reads the stored credit and remembers its key and revision, and record then replaces
 * that document or inserts the first one.
 */
#include "server/facets/silver_credit.h"

#include <algorithm>
#include <limits>

#include "server/facets/queries.h"

namespace dv::server::facets {

using contract::BackendError;
using contract::BackendResult;
using contract::fail;
using contract::Json;

// Keeps a reference, so the profile must outlive this object and still hold its old balance when
// creditFor runs.
SilverCredit::SilverCredit(BackendPlatform& platform, const contract::PlayerProfile& profile)
    : platform_(platform), profile_(profile) {}

// Also fills stored_, on which record depends. With no credit document and no login time it
// answers the current time, which leaves no races to pay for.
BackendResult<std::int64_t> SilverCredit::lastCreditAt() {
    auto found = platform_.queryFirst(kSilverCreditQuery, {{"player", Json(profile_.entity.key)}});
    if (!found) return unexpected(found.error());
    if (found->has_value()) {
        const Json& doc = **found;
        auto key = contract::readText(doc, "_key");
        if (!key || !doc.contains("_rev") || !doc["_rev"].is_number_integer() || !doc.contains("creditedAt") ||
            !doc["creditedAt"].is_number_integer())
            return fail(BackendError::Kind::Storage, "a stored silver credit is unreadable");
        stored_ = contract::EntityMeta{*key, doc["_rev"].get<std::int64_t>()};
        return doc["creditedAt"].get<std::int64_t>();
    }
    // A profile from before credits were kept counts from its last login.
    return profile_.lastLoginAt.isZero() ? platform_.now().unixSeconds : profile_.lastLoginAt.unixSeconds;
}

BackendResult<std::int32_t> SilverCredit::creditFor(std::int32_t sentTotal) {
    const std::int64_t earned = static_cast<std::int64_t>(sentTotal) - profile_.inGameMoney;
    // Returns before the economy is looked at, so saves without new silver work on a server that
    // pays none.
    if (earned <= 0) return 0;
    const EconomyRules* rules = platform_.economy();
    if (!rules || rules->shortestRaceSeconds <= 0) return fail(BackendError::Kind::Refused, "this server pays no silver");
    auto since = lastCreditAt();
    if (!since) return unexpected(since.error());
    // Only whole races count, and a clock that went back gives 0 instead of a negative number.
    const std::int64_t races = std::max<std::int64_t>(0, platform_.now().unixSeconds - *since) / rules->shortestRaceSeconds;
    const std::int64_t room = std::numeric_limits<std::int32_t>::max() - static_cast<std::int64_t>(profile_.inGameMoney);
    // races * pay can be large; compare by division so nothing overflows.
    const bool racesCover = rules->highestRacePay > 0 && (earned + rules->highestRacePay - 1) / rules->highestRacePay <= races;
    // With a top pay of 300, a shortest race of 60 seconds and 200 seconds passed, there are 3
    // races. Earning 700 needs 3 when rounded up and passes; 901 needs 4 and is refused.
    if (!racesCover || earned > room)
        return fail(BackendError::Kind::Refused, "more silver than the races since the last credit could pay");
    return static_cast<std::int32_t>(earned);
}

BackendResult<Done> SilverCredit::record() {
    Json body{{"player", profile_.entity.key}, {"creditedAt", platform_.now().unixSeconds}};
    // Without creditFor first, stored_ is empty and this would insert even where a document
    // exists.
    return stored_ ? platform_.replaceDocument("e_SilverCredit", *stored_, body)
                   : platform_.insertDocument("e_SilverCredit", body);
}

BackendResult<Done> SilverCredit::start(BackendPlatform& platform, const std::string& profileKey) {
    return platform.insertDocument("e_SilverCredit",
                                   Json{{"player", profileKey}, {"creditedAt", platform.now().unixSeconds}});
}

}  // namespace dv::server::facets
