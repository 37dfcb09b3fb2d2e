/*
 * Turns profiles and response records into JSON objects and back. Writing assigns the fields one
 * by one, and since Json keeps insertion order, the order of those statements is the order on the
 * wire. Reading collects each field as an optional first and builds the record only when all of
 * them are present, so a caller gets a whole record or nothing. Records that carry a profile
 * delegate to the profile functions in both directions, and a field added to a record has to be
 * added on both sides.
 */
#include "contract/records.h"

namespace dv::contract {

namespace {
// Starting from Json::object() makes an empty map come out as {} rather than null, which readMap
// would refuse. Keys come out sorted, because IntMap is a sorted map.
Json mapJson(const IntMap& m) {
    Json j = Json::object();
    for (const auto& [k, v] : m) j[k] = v;
    return j;
}

// One bad value rejects the whole map: {"a": 1, "b": 1.5} gives nullopt, not a map holding only
// "a". An empty object is a valid empty map.
std::optional<IntMap> readMap(const Json& object, std::string_view key) {
    const Json* m = readObject(object, key);
    if (!m) return std::nullopt;
    IntMap out;
    for (auto it = m->begin(); it != m->end(); ++it) {
        auto v = asInt32(it.value());
        if (!v) return std::nullopt;
        out[it.key()] = *v;
    }
    return out;
}

// An optional profile member: null or absent reads as no profile; anything else must be one.
bool readOptionalProfile(const Json& object, std::string_view key, std::optional<PlayerProfile>& out) {
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        out.reset();
        return true;
    }
    // A malformed profile is a failure, not an absent one: out ends up empty in both cases, and
    // only the return value tells them apart.
    out = profileFromJson(*it);
    return out.has_value();
}

// Works for enums whose values run without gaps from 0 to maxValue. The range is checked before
// the cast, so with maxValue 2 a code of 3 gives nullopt instead of an unnamed enum value. Adding
// an enumerator means raising the limit at the call that reads it.
template <typename Enum>
std::optional<Enum> readEnum(const Json& object, std::string_view key, std::int32_t maxValue) {
    auto v = readInt32(object, key);
    if (!v || *v < 0 || *v > maxValue) return std::nullopt;
    return static_cast<Enum>(*v);
}
}  // namespace

std::string seasonKey(std::int32_t season) { return "season_" + std::to_string(season); }

// The entity member is left out, so a profile that has been through JSON comes back with an empty
// key and stored() is false. Code that needs the key and revision has to carry them over itself.
Json toJson(const PlayerProfile& p) {
    Json j = Json::object();
    j["lastLoginAt"] = p.lastLoginAt.toIso();
    j["id"] = p.id;
    j["nickname"] = p.nickname;
    j["inGameMoney"] = p.inGameMoney;
    j["premiumMoney"] = p.premiumMoney;
    j["obtainedCharacters"] = mapJson(p.obtainedCharacters);
    j["obtainedSkins"] = mapJson(p.obtainedSkins);
    j["usedPlayerCard"] = p.usedPlayerCard;
    j["obtainedPlayerCards"] = mapJson(p.obtainedPlayerCards);
    j["seasonalRankings"] = mapJson(p.seasonalRankings);
    j["playerCurrentSeason"] = p.playerCurrentSeason;
    j["playerRank"] = p.playerRank;
    j["playerExperience"] = p.playerExperience;
    j["playerData"] = mapJson(p.playerData);
    j["isPlayerBanned"] = p.isPlayerBanned;
    return j;
}

// An empty optional becomes an explicit null, so the field is still present in the record;
// readOptionalProfile reads that null back as no profile.
Json toJson(const std::optional<PlayerProfile>& p) { return p ? toJson(*p) : Json(nullptr); }

Json toJson(const GameInfo& r) {
    Json j = Json::object();
    j["loginResponse"] = static_cast<std::int32_t>(r.loginResponse);
    j["playerInfo"] = toJson(r.playerInfo);
    return j;
}

Json toJson(const LoginResponse& r) {
    Json j = Json::object();
    j["isRegistered"] = r.isRegistered;
    j["playerInfo"] = toJson(r.playerInfo);
    return j;
}

Json toJson(const BuyResponse& r) {
    Json j = Json::object();
    j["response"] = static_cast<std::int32_t>(r.response);
    j["player"] = toJson(r.player);
    return j;
}

Json toJson(const PlayerData& r) {
    Json j = Json::object();
    j["response"] = static_cast<std::int32_t>(r.response);
    j["playerProfile"] = toJson(r.playerProfile);
    return j;
}

Json toJson(const PlayerInfoData& r) {
    Json j = Json::object();
    j["totalWins"] = r.totalWins;
    j["totalFainted"] = r.totalFainted;
    j["totalSpecial"] = r.totalSpecial;
    return j;
}

Json toJson(const PlayerSaveData& r) {
    Json j = Json::object();
    j["rank"] = r.rank;
    j["experience"] = r.experience;
    j["seasonRank"] = r.seasonRank;
    j["inGameMn"] = r.inGameMn;
    j["playerInfo"] = toJson(r.playerInfo);
    return j;
}

// Unknown extra fields are ignored, but a single missing or mistyped one rejects the profile; no
// default is filled in for it.
std::optional<PlayerProfile> profileFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    PlayerProfile p;
    auto last = readText(j, "lastLoginAt");
    // A date that is text but does not parse ends up empty like a missing one, so the check below
    // covers both.
    auto lastAt = last ? DateTime::fromIso(*last) : std::nullopt;
    auto id = readText(j, "id");
    auto nickname = readText(j, "nickname");
    auto inGame = readInt32(j, "inGameMoney");
    auto premium = readInt32(j, "premiumMoney");
    auto characters = readMap(j, "obtainedCharacters");
    auto skins = readMap(j, "obtainedSkins");
    auto used = readInt32(j, "usedPlayerCard");
    auto cards = readMap(j, "obtainedPlayerCards");
    auto seasons = readMap(j, "seasonalRankings");
    auto current = readInt32(j, "playerCurrentSeason");
    auto rank = readInt32(j, "playerRank");
    auto experience = readInt32(j, "playerExperience");
    auto data = readMap(j, "playerData");
    auto banned = readBool(j, "isPlayerBanned");
    // This check has to cover each optional read above, since the assignments below dereference
    // them without looking again.
    if (!lastAt || !id || !nickname || !inGame || !premium || !characters || !skins || !used || !cards ||
        !seasons || !current || !rank || !experience || !data || !banned)
        return std::nullopt;
    p.lastLoginAt = *lastAt;
    p.id = std::move(*id);
    p.nickname = std::move(*nickname);
    p.inGameMoney = *inGame;
    p.premiumMoney = *premium;
    p.obtainedCharacters = std::move(*characters);
    p.obtainedSkins = std::move(*skins);
    p.usedPlayerCard = *used;
    p.obtainedPlayerCards = std::move(*cards);
    p.seasonalRankings = std::move(*seasons);
    p.playerCurrentSeason = *current;
    p.playerRank = *rank;
    p.playerExperience = *experience;
    p.playerData = std::move(*data);
    p.isPlayerBanned = *banned;
    return p;
}

std::optional<GameInfo> gameInfoFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    GameInfo r;
    // The limit 4 is RegisterResponse::WrongVersion, the highest code.
    auto code = readEnum<RegisterResponse>(j, "loginResponse", 4);
    if (!code || !readOptionalProfile(j, "playerInfo", r.playerInfo)) return std::nullopt;
    r.loginResponse = *code;
    return r;
}

std::optional<LoginResponse> loginResponseFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    LoginResponse r;
    auto registered = readBool(j, "isRegistered");
    if (!registered || !readOptionalProfile(j, "playerInfo", r.playerInfo)) return std::nullopt;
    r.isRegistered = *registered;
    return r;
}

std::optional<BuyResponse> buyResponseFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    BuyResponse r;
    auto code = readEnum<PremiumBuyResponse>(j, "response", 2);
    if (!code || !readOptionalProfile(j, "player", r.player)) return std::nullopt;
    r.response = *code;
    return r;
}

std::optional<PlayerData> playerDataFromJson(const Json& j) {
    if (!j.is_object()) return std::nullopt;
    auto code = readEnum<SavePlayerResponse>(j, "response", 2);
    auto it = j.find("playerProfile");
    if (!code || it == j.end()) return std::nullopt;
    // Unlike the optional profiles of the other responses, this one is required: null is not an
    // object, so profileFromJson refuses it and the whole record fails.
    auto profile = profileFromJson(*it);
    if (!profile) return std::nullopt;
    return PlayerData{*code, std::move(*profile)};
}

// No object check is needed here, because readInt32 already gives nullopt for a value of another
// kind.
std::optional<PlayerInfoData> playerInfoDataFromJson(const Json& j) {
    auto wins = readInt32(j, "totalWins");
    auto fainted = readInt32(j, "totalFainted");
    auto special = readInt32(j, "totalSpecial");
    if (!wins || !fainted || !special) return std::nullopt;
    return PlayerInfoData{*wins, *fainted, *special};
}

std::optional<PlayerSaveData> playerSaveDataFromJson(const Json& j) {
    auto rank = readInt32(j, "rank");
    auto experience = readInt32(j, "experience");
    auto seasonRank = readInt32(j, "seasonRank");
    auto inGameMn = readInt32(j, "inGameMn");
    const Json* info = readObject(j, "playerInfo");
    auto infoData = info ? playerInfoDataFromJson(*info) : std::nullopt;
    if (!rank || !experience || !seasonRank || !inGameMn || !infoData) return std::nullopt;
    // The braces fill the members in declaration order. They are nearly all plain integers, so
    // reordering the struct without this line would swap values with no compile error.
    return PlayerSaveData{*rank, *experience, *seasonRank, *inGameMn, *infoData};
}

}  // namespace dv::contract
