/*
 * Decides whether a date's reward claims can all stand under the reward tables, and reads and
 * stores those claims. The check is a bipartite matching: the tables become a list of places, and
 * each claim must end up with one of its own. Reading and storing share a day key made of profile
 * key and date, fixed at construction, so both stay on one date even if midnight passes between
 * them.
 */
#include "server/facets/daily_claims.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "server/facets/queries.h"

namespace dv::server::facets {

using contract::BackendError;
using contract::BackendResult;
using contract::fail;
using contract::Json;
using contract::RewardEntry;

namespace {
bool matches(const RewardEntry& e, const RewardPair& p) {
    return e.rewardType == p.rewardType && e.rewardCount == p.rewardCount;
}

// The places of one date: the calendar's one row, the day's tasks, the four ads. Each accepts the
// pairs its table holds.
std::vector<std::function<bool(const RewardPair&)>> placesOf(const contract::RewardTables& t) {
    // The predicates refer to the tables instead of copying them, so they must not outlive `t`.
    std::vector<std::function<bool(const RewardPair&)>> places;
    places.push_back([&t](const RewardPair& p) {
        return std::any_of(t.calendar.begin(), t.calendar.end(), [&](const RewardEntry& e) { return matches(e, p); });
    });
    // Every task place accepts any row of the task table, so equal task rewards may be claimed up
    // to tasksToCreate times.
    for (int i = 0; i < t.tasksToCreate; ++i)
        places.push_back([&t](const RewardPair& p) {
            return std::any_of(t.tasks.begin(), t.tasks.end(), [&](const auto& task) { return matches(task.reward, p); });
        });
    for (const auto& ad : t.watchRewards) places.push_back([&ad](const RewardPair& p) { return matches(ad, p); });
    return places;
}

// Finds claim c a place, moving earlier claims to other places if need be (augmenting path).
bool seat(size_t c, const std::vector<std::vector<bool>>& fits, std::vector<int>& holder, std::vector<bool>& tried) {
    for (size_t place = 0; place < holder.size(); ++place) {
        if (!fits[c][place] || tried[place]) continue;
        // Marked before the recursion, or two claims could push each other out of the same places
        // without end.
        tried[place] = true;
        // Say claim 0 holds place 0 but also fits place 1, and claim 1 fits only place 0: claim 0
        // moves to 1 and claim 1 takes 0.
        if (holder[place] < 0 || seat(static_cast<size_t>(holder[place]), fits, holder, tried)) {
            holder[place] = static_cast<int>(c);
            return true;
        }
    }
    return false;
}
}  // namespace

bool claimsFitTables(const contract::RewardTables& tables, const std::vector<RewardPair>& claims) {
    auto places = placesOf(tables);
    if (claims.size() > places.size()) return false;
    std::vector<std::vector<bool>> fits(claims.size(), std::vector<bool>(places.size()));
    for (size_t c = 0; c < claims.size(); ++c)
        for (size_t p = 0; p < places.size(); ++p) fits[c][p] = places[p](claims[c]);
    std::vector<int> holder(places.size(), -1);
    for (size_t c = 0; c < claims.size(); ++c) {
        // The marks count for one search only, so each claim starts with fresh ones.
        std::vector<bool> tried(places.size(), false);
        if (!seat(c, fits, holder, tried)) return false;
    }
    return true;
}

DailyClaims::DailyClaims(BackendPlatform& platform, const std::string& profileKey) : platform_(platform) {
    auto t = contract::toCivil(platform.now().unixSeconds);
    char date[16];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", t.year, t.month, t.day);
    day_ = profileKey + "/" + date;
}

BackendResult<std::vector<RewardPair>> DailyClaims::today() {
    // More claims than a date has places never get stored; the bound only keeps the read small.
    constexpr size_t kMaxClaims = 64;
    auto rows = platform_.queryAll(kRewardClaimsQuery, {{"day", Json(day_)}}, kMaxClaims);
    if (!rows) return unexpected(rows.error());
    std::vector<RewardPair> claims;
    for (const auto& row : *rows) {
        auto type = contract::readText(row, "rewardType");
        auto count = contract::readInt32(row, "rewardCount");
        // One bad row fails the whole read, since skipping it would make the date look less used
        // than it is.
        if (!type || !count) return fail(BackendError::Kind::Storage, "a stored reward claim is unreadable");
        claims.push_back({*type, *count});
    }
    return claims;
}

BackendResult<Done> DailyClaims::record(const RewardPair& claim, size_t ordinal) {
    // With day "k/2024-03-05" and ordinal 2 the slot is "k/2024-03-05/2".
    Json doc{{"day", day_},
             {"slot", day_ + "/" + std::to_string(ordinal)},
             {"rewardType", claim.rewardType},
             {"rewardCount", claim.rewardCount}};
    auto saved = platform_.insertDocument("e_RewardClaim", doc);
    if (!saved) return unexpected(saved.error());
    return Done{};
}

}  // namespace dv::server::facets
