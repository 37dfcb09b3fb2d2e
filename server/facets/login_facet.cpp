/*
 * Turns a proven id into a logged-in profile, either by finding the stored one or by building a
 * new one. Register handles both cases: it hands an existing id to Login, brings that profile into
 * the current season, and otherwise picks a free nickname, saves a fresh profile and starts its
 * silver clock. Nothing is kept here between calls beyond the platform reference, through which
 * lookups, saves and the logged-in player all go. Store errors end a call at the step where they
 * occur, so earlier writes stay.
 */
#include "server/facets/login_facet.h"

#include "server/facets/queries.h"
#include "server/facets/register_utils.h"
#include "server/facets/silver_credit.h"

namespace dv::server::facets {

using contract::BackendError;
using contract::BackendResult;
using contract::fail;
using contract::GameInfo;
using contract::Json;
using contract::LoginResponse;
using contract::PlayerProfile;
using contract::RegisterResponse;
using contract::seasonKey;

BackendResult<GameInfo> LoginFacet::Register(const std::string& id, const std::string& nickname,
                                             const std::string& gameVer) {
    if (!platform_.verifyProof(id)) return fail(BackendError::Kind::ProofRefused, "the sign-in proof does not prove this id");
    auto version = requiredGameVersion(platform_);
    if (!version) return unexpected(version.error());
    auto season = currentSeason(platform_);
    if (!season) return unexpected(season.error());
    // Compared before the player lookup, so an outdated client neither logs in nor creates a
    // profile. The answer is a successful result without a profile, not an error.
    if (gameVer != *version) return GameInfo{RegisterResponse::WrongVersion, std::nullopt};

    auto existing = RegisterUtils::FindPlayer(platform_, id);
    if (!existing) return unexpected(existing.error());
    if (existing->has_value()) {
        // Login checks the proof again, marks the player logged in and saves the login time, so
        // the season change below works on the stamped profile.
        auto login = Login(id);
        if (!login) return unexpected(login.error());
        if (login->isRegistered && login->playerInfo) {
            PlayerProfile profile = std::move(*login->playerInfo);
            // A profile last in season 3 when season 4 runs moves to 4 and gains a rank 1 entry
            // for it; its season 3 entry stays.
            if (profile.playerCurrentSeason != *season) {
                profile.playerCurrentSeason = *season;
                // An entry already there (a season number that went back and forth) keeps its
                // rank rather than locking the player out of every later login.
                profile.seasonalRankings.emplace(seasonKey(*season), 1);
                if (auto saved = platform_.save(profile); !saved) return unexpected(saved.error());
            }
            return GameInfo{RegisterResponse::EmailTaken, std::move(profile)};
        }
    }

    // A name the panel would refuse is never stored, not even for the moment before the player
    // chooses its own.
    auto free = freeNicknameVariant(platform_, nicknameFollowsRules(platform_, nickname) ? nickname : standInNickname(id));
    if (!free) return unexpected(free.error());
    auto created = CreateNewPlayer(id, *free);
    if (!created) return unexpected(created.error());
    PlayerProfile profile = std::move(*created);
    if (auto saved = platform_.save(profile); !saved) return unexpected(saved.error());
    // Comes after the save because the clock is stored under the profile's key, which
    // CreateNewPlayer leaves unset. Without an economy no silver is ever credited, so no clock is
    // needed.
    if (platform_.economy())
        if (auto clock = SilverCredit::start(platform_, profile.entity.key); !clock) return unexpected(clock.error());
    platform_.logIn(profile);
    return GameInfo{RegisterResponse::Ok, std::move(profile)};
}

BackendResult<LoginResponse> LoginFacet::Login(const std::string& id) {
    if (!platform_.verifyProof(id)) return fail(BackendError::Kind::ProofRefused, "the sign-in proof does not prove this id");
    auto found = RegisterUtils::FindPlayer(platform_, id);
    if (!found) return unexpected(found.error());
    if (!found->has_value()) return LoginResponse{false, std::nullopt};
    PlayerProfile profile = std::move(**found);
    platform_.logIn(profile);
    if (auto stamped = PlayerHasLoggedIn(profile); !stamped) return unexpected(stamped.error());
    return LoginResponse{true, std::move(profile)};
}

BackendResult<std::optional<std::string>> LoginFacet::isUsernameGotTaken(const std::string& username) {
    // Finding no text does not mean ChangeUsername will accept the name: that also compares
    // without regard to letter case and applies the nickname rules.
    auto value = platform_.queryFirst(kNicknameQuery, {{"un", Json(username)}});
    if (!value) return unexpected(value.error());
    if (!value->has_value() || !(*value)->is_string()) return std::optional<std::string>{};
    return std::optional<std::string>((*value)->get<std::string>());
}

// Builds the profile in memory only; the caller has to save it. The ranking entry and
// playerCurrentSeason come from the same season read, so they agree from the start.
BackendResult<PlayerProfile> LoginFacet::CreateNewPlayer(const std::string& id, const std::string& nickname) {
    auto season = currentSeason(platform_);
    if (!season) return unexpected(season.error());
    PlayerProfile p;
    p.id = id;
    p.nickname = nickname;
    p.inGameMoney = 0;
    p.premiumMoney = 0;
    p.obtainedCharacters = {{"igor", 1}, {"eva", 1}};
    p.obtainedSkins = {{"igor_0", 1}, {"eva_0", 1}};
    p.usedPlayerCard = 0;
    p.obtainedPlayerCards = {{"standard", 1}};
    p.seasonalRankings = {{seasonKey(*season), 1}};
    p.playerData = {{"total_wins", 0}, {"total_fainted", 0}, {"total_special", 0}};
    p.isPlayerBanned = false;
    p.playerCurrentSeason = *season;
    p.playerRank = 1;
    p.playerExperience = 0;
    return p;
}

// Writes the time into the caller's profile, so the one Login answers carries it too.
BackendResult<Done> LoginFacet::PlayerHasLoggedIn(PlayerProfile& profile) {
    profile.lastLoginAt = platform_.now();
    return platform_.save(profile);
}

}  // namespace dv::server::facets
