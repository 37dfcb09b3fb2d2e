#pragma once
// The fixed query texts the operations send, exactly as they are stored (two blanks before
// RETURN in the first two).
namespace dv::server::facets {

inline constexpr const char* kGameVersionQuery = "FOR e IN e_GameVersion  RETURN e.gameVersion";
inline constexpr const char* kSeasonQuery = "FOR e IN e_SeasonInfo  RETURN e.season";
inline constexpr const char* kNicknameQuery = "FOR e IN e_PlayerProfile FILTER e.nickname == @un RETURN e.nickname";
// The price under item type, item name and currency, all three bound.
inline constexpr const char* kPriceQuery = "FOR e IN e_CustomizePrice RETURN e[@itemType][@itemName][@currency]";
// RegisterUtils' lookups of whole profiles.
inline constexpr const char* kFindPlayerQuery = "FOR e IN e_PlayerProfile FILTER e.id == @id RETURN e";
inline constexpr const char* kFindNicknameQuery = "FOR e IN e_PlayerProfile FILTER e.nickname == @nickname RETURN e";
// The profile holding a nickname in any letter case (A-Z), as the uniqueness rule compares.
inline constexpr const char* kFindNicknameAnyCaseQuery =
    "FOR e IN e_PlayerProfile FILTER LOWER(e.nickname) == LOWER(@nickname) RETURN e";
// FriendFacet: the ids a player has chosen as friends.
inline constexpr const char* kFriendsChosenQuery = "FOR e IN e_Friend FILTER e.player == @player RETURN e.friend";
// The rewards paid to one profile on one date ("<profile key>/YYYY-MM-DD"), and a profile's last
// silver credit by SavePlayer.
inline constexpr const char* kRewardClaimsQuery = "FOR e IN e_RewardClaim FILTER e.day == @day RETURN e";
inline constexpr const char* kSilverCreditQuery = "FOR e IN e_SilverCredit FILTER e.player == @player RETURN e";

}  // namespace dv::server::facets
