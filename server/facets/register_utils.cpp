/*
 * Looks up stored profiles and operator settings, and holds the nickname rules that registration
 * and renaming share. The profile lookups differ only in their query and run through findBy, which
 * converts the stored document with profileFromStored. Results keep three cases apart: a failed
 * call, nothing found, and a value. Callers must not treat the first as the second.
 */
#include "server/facets/register_utils.h"

#include "base/utf8.h"
#include "server/facets/queries.h"

namespace dv::server::facets {

using contract::asInt32;
using contract::BackendError;
using contract::BackendResult;
using contract::EntityMeta;
using contract::fail;
using contract::Json;
using contract::PlayerProfile;
using contract::profileFromJson;
using contract::readText;

namespace {
// `param` is the bind name in `query` without its @, and has to match it. An unreadable document
// is a failure, not an empty answer; otherwise Register would take the id for a new one and create
// a second profile.
BackendResult<std::optional<PlayerProfile>> findBy(BackendPlatform& platform, const char* query, const char* param,
                                                   std::string_view value) {
    auto found = platform.queryFirst(query, {{param, Json(std::string(value))}});
    if (!found) return unexpected(found.error());
    if (!found->has_value()) return std::optional<PlayerProfile>{};
    auto profile = profileFromStored(**found);
    if (!profile) return fail(BackendError::Kind::Storage, "stored profile is unreadable");
    return std::optional<PlayerProfile>(std::move(*profile));
}
}  // namespace

// Besides the profile fields, this needs the store's _key and _rev, which become the entity that
// other records, such as silver credits, use to refer to the profile. If one of them is missing,
// the whole document counts as unreadable.
std::optional<PlayerProfile> profileFromStored(const Json& document) {
    auto profile = profileFromJson(document);
    auto key = readText(document, "_key");
    // The checks run left to right, so _rev is read only from an object that has it, and only as
    // an integer.
    auto rev = document.is_object() && document.contains("_rev") && document["_rev"].is_number_integer()
                   ? std::optional<std::int64_t>(document["_rev"].get<std::int64_t>())
                   : std::nullopt;
    if (!profile || !key || !rev) return std::nullopt;
    profile->entity = EntityMeta{*key, *rev};
    return profile;
}

BackendResult<std::optional<PlayerProfile>> RegisterUtils::FindPlayer(BackendPlatform& platform, std::string_view id) {
    return findBy(platform, kFindPlayerQuery, "id", id);
}

BackendResult<std::optional<PlayerProfile>> RegisterUtils::FindNickname(BackendPlatform& platform,
                                                                        std::string_view nickname) {
    return findBy(platform, kFindNicknameQuery, "nickname", nickname);
}

BackendResult<std::optional<PlayerProfile>> RegisterUtils::FindNicknameAnyCase(BackendPlatform& platform,
                                                                               std::string_view nickname) {
    return findBy(platform, kFindNicknameAnyCaseQuery, "nickname", nickname);
}

BackendResult<std::int32_t> currentSeason(BackendPlatform& platform) {
    auto value = platform.queryFirst(kSeasonQuery, {});
    if (!value) return unexpected(value.error());
    if (!value->has_value()) return fail(BackendError::Kind::Storage, "no season is stored");
    auto season = asInt32(**value);
    if (!season) return fail(BackendError::Kind::Storage, "the stored season is not an integer");
    return *season;
}

BackendResult<std::string> requiredGameVersion(BackendPlatform& platform) {
    auto value = platform.queryFirst(kGameVersionQuery, {});
    if (!value) return unexpected(value.error());
    if (!value->has_value()) return fail(BackendError::Kind::Storage, "no game version is stored");
    if (!(*value)->is_string()) return fail(BackendError::Kind::Storage, "the stored game version is not text");
    return (*value)->get<std::string>();
}

bool nicknameFollowsRules(BackendPlatform& platform, std::string_view nickname) {
    if (!isValidUtf8(nickname)) return false;
    size_t length = decodeUtf8(nickname).size();
    const contract::ProfanityFilter* words = platform.nicknameWords();
    return length >= kNicknameMin && length <= kNicknameMax && words && words->entryCount() > 0 &&
           words->isClean(nickname);
}

std::string standInNickname(std::string_view id) {
    std::uint64_t hash = 14695981039346656037ull;  // FNV-1a: stable across runs and builds
    // Bytes are taken as unsigned; with a signed char, values above 127 would be sign-extended and
    // the same id would give another name on another platform.
    for (unsigned char c : id) hash = (hash ^ c) * 1099511628211ull;
    std::string digits = std::to_string(hash % 100000000ull);
    // The remainder has at most eight digits, so the padding length cannot go below zero. A
    // remainder of 42 gives "Runner00000042", 14 characters and within the length limits. Two ids
    // can share a name; freeNicknameVariant then tells them apart.
    return "Runner" + std::string(8 - digits.size(), '0') + digits;
}

BackendResult<Done> nicknameFree(BackendPlatform& platform, std::string_view nickname, std::string_view ownId) {
    auto holder = RegisterUtils::FindNicknameAnyCase(platform, nickname);
    if (!holder) return unexpected(holder.error());
    // A match on the player's own profile is let through, so "Falcon1" can become "FALCON1".
    if (holder->has_value() && (*holder)->id != ownId)
        return fail(BackendError::Kind::NicknameTaken, "another player has this nickname");
    return Done{};
}

// Each try costs one query. The name is free only at the moment of that query; nothing reserves it
// until the caller saves.
BackendResult<std::string> freeNicknameVariant(BackendPlatform& platform, const std::string& wanted) {
    // Bounded: past this many holders of one name the store is being flooded, and the call fails.
    constexpr int kMaxVariants = 1000;
    for (int n = 1; n <= kMaxVariants; ++n) {
        const std::string suffix = n == 1 ? "" : std::to_string(n);
        std::u32string kept = decodeUtf8(wanted);
        // Cuts whole characters, so no multi-byte one is split. With 25 characters wanted, try 2
        // keeps 24 and adds "2", and try 10 keeps 23 and adds "10". The suffix is plain digits, so
        // its byte size is its character count.
        if (kept.size() + suffix.size() > kNicknameMax) kept.resize(kNicknameMax - suffix.size());
        std::string candidate = encodeUtf8(kept) + suffix;
        auto holder = RegisterUtils::FindNicknameAnyCase(platform, candidate);
        if (!holder) return unexpected(holder.error());
        if (!holder->has_value()) return candidate;
    }
    return fail(BackendError::Kind::Refused, "no free variant of this nickname");
}

}  // namespace dv::server::facets
