/*
 * Works friendship out anew on each read, by comparing the lists of ids that two players have
 * chosen. Both public calls start from the logged-in player and use chosenBy for the lists.
 * AddFriend ends with GetFriends, so a newly chosen player shows up in its answer only if that
 * player had chosen the caller before.
 */
#include "server/facets/friend_facet.h"

#include <algorithm>

#include "server/facets/queries.h"
#include "server/facets/register_utils.h"

namespace dv::server::facets {

using contract::BackendError;
using contract::BackendResult;
using contract::fail;
using contract::Json;

BackendResult<std::vector<std::string>> FriendFacet::chosenBy(const std::string& id) {
    auto rows = platform_.queryAll(kFriendsChosenQuery, {{"player", Json(id)}}, kMaxFriends);
    if (!rows) return unexpected(rows.error());
    std::vector<std::string> ids;
    // Rows that are not text are passed over and repeated ids keep their first place: a, b, a
    // gives a, b.
    for (const auto& row : *rows)
        if (row.is_string() && std::find(ids.begin(), ids.end(), row.get<std::string>()) == ids.end())
            ids.push_back(row.get<std::string>());
    return ids;
}

BackendResult<std::vector<std::string>> FriendFacet::AddFriend(const std::string& nickname) {
    auto me = platform_.loggedInPlayer();
    if (!me) return unexpected(me.error());
    auto other = RegisterUtils::FindNickname(platform_, nickname);
    if (!other) return unexpected(other.error());
    if (!other->has_value()) return fail(BackendError::Kind::Refused, "no player has this nickname");
    if ((*other)->id == me->id) return fail(BackendError::Kind::Refused, "a player is not its own friend");
    auto chosen = chosenBy(me->id);
    if (!chosen) return unexpected(chosen.error());
    // The size check sits inside this test, so choosing the same player again succeeds without a
    // write, even when the list is full.
    if (std::find(chosen->begin(), chosen->end(), (*other)->id) == chosen->end()) {
        if (chosen->size() >= kMaxFriends) return fail(BackendError::Kind::Refused, "the friend list is full");
        if (auto saved = platform_.insertDocument("e_Friend", Json{{"player", me->id}, {"friend", (*other)->id}});
            !saved)
            return unexpected(saved.error());
    }
    return GetFriends();
}

BackendResult<std::vector<std::string>> FriendFacet::GetFriends() {
    auto me = platform_.loggedInPlayer();
    if (!me) return unexpected(me.error());
    auto chosen = chosenBy(me->id);
    if (!chosen) return unexpected(chosen.error());
    std::vector<std::string> nicknames;
    for (const auto& id : *chosen) {
        // Costs one query for each chosen id, plus a profile lookup for each mutual one. An error
        // in any of them fails the whole call rather than giving a shortened list.
        auto theirs = chosenBy(id);
        if (!theirs) return unexpected(theirs.error());
        if (std::find(theirs->begin(), theirs->end(), me->id) == theirs->end()) continue;  // not chosen back yet
        auto profile = RegisterUtils::FindPlayer(platform_, id);
        if (!profile) return unexpected(profile.error());
        // An id that no longer leads to a profile is left out without an error.
        if (profile->has_value()) nicknames.push_back((*profile)->nickname);
    }
    return nicknames;
}

}  // namespace dv::server::facets
