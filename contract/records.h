#pragma once
// The stored player profile, the records the operations take and answer, and their response
// codes. JSON carries each record as an object with its fields in this order; maps are objects;
// enums are their integer values; an absent profile is null.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "contract/date_time.h"
#include "contract/json.h"

namespace dv::contract {

enum class RegisterResponse : std::int32_t { Ok = 0, InvalidEmail = 1, WeakPassword = 2, EmailTaken = 3, WrongVersion = 4 };
enum class PremiumBuyResponse : std::int32_t { Ok = 0, InsufficentMoney = 1, InvalidPrice = 2 };
enum class SavePlayerResponse : std::int32_t { Ok = 0, Error = 1, WrongSeason = 2 };

using IntMap = std::map<std::string, std::int32_t>;

// The store's own bookkeeping of an entity: document key and revision. Never sent to clients.
struct EntityMeta {
    std::string key;
    std::int64_t revision = 0;
    bool stored() const { return !key.empty(); }
};

struct PlayerProfile {
    DateTime lastLoginAt;
    std::string id;
    std::string nickname;
    std::int32_t inGameMoney = 0;
    std::int32_t premiumMoney = 0;
    IntMap obtainedCharacters;
    IntMap obtainedSkins;
    std::int32_t usedPlayerCard = 0;
    IntMap obtainedPlayerCards;
    IntMap seasonalRankings;
    std::int32_t playerCurrentSeason = 0;
    std::int32_t playerRank = 0;
    std::int32_t playerExperience = 0;
    IntMap playerData;
    bool isPlayerBanned = false;

    EntityMeta entity;
};

struct GameInfo {
    RegisterResponse loginResponse = RegisterResponse::Ok;
    std::optional<PlayerProfile> playerInfo;
};

struct LoginResponse {
    bool isRegistered = false;
    std::optional<PlayerProfile> playerInfo;
};

struct BuyResponse {
    PremiumBuyResponse response = PremiumBuyResponse::Ok;
    std::optional<PlayerProfile> player;
};

struct PlayerData {
    SavePlayerResponse response = SavePlayerResponse::Ok;
    PlayerProfile playerProfile;
};

struct PlayerInfoData {
    std::int32_t totalWins = 0;
    std::int32_t totalFainted = 0;
    std::int32_t totalSpecial = 0;
};

struct PlayerSaveData {
    std::int32_t rank = 0;
    std::int32_t experience = 0;
    std::int32_t seasonRank = 0;
    std::int32_t inGameMn = 0;
    PlayerInfoData playerInfo;
};

// "season_3" for season 3: the key of a season's entry in seasonalRankings.
std::string seasonKey(std::int32_t season);

Json toJson(const PlayerProfile& p);
Json toJson(const std::optional<PlayerProfile>& p);
Json toJson(const GameInfo& r);
Json toJson(const LoginResponse& r);
Json toJson(const BuyResponse& r);
Json toJson(const PlayerData& r);
Json toJson(const PlayerInfoData& r);
Json toJson(const PlayerSaveData& r);

// Strict reads: every field present with its type, else nullopt.
std::optional<PlayerProfile> profileFromJson(const Json& j);
std::optional<GameInfo> gameInfoFromJson(const Json& j);
std::optional<LoginResponse> loginResponseFromJson(const Json& j);
std::optional<BuyResponse> buyResponseFromJson(const Json& j);
std::optional<PlayerData> playerDataFromJson(const Json& j);
std::optional<PlayerInfoData> playerInfoDataFromJson(const Json& j);
std::optional<PlayerSaveData> playerSaveDataFromJson(const Json& j);

}  // namespace dv::contract
