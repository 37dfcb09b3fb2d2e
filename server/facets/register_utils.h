#pragma once
// Server-side lookups of stored profiles: the first whose id (or nickname) equals the given
// text exactly, or none.
#include <optional>
#include <string_view>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class RegisterUtils {
public:
    static contract::BackendResult<std::optional<contract::PlayerProfile>> FindPlayer(
        BackendPlatform& platform, std::string_view id);
    static contract::BackendResult<std::optional<contract::PlayerProfile>> FindNickname(
        BackendPlatform& platform, std::string_view nickname);
    // The profile whose nickname equals the text when A-Z are folded to a-z.
    static contract::BackendResult<std::optional<contract::PlayerProfile>> FindNicknameAnyCase(
        BackendPlatform& platform, std::string_view nickname);
};

// The nickname rules a client's panel applies, applied again here so a modified client cannot
// store what the panel refuses: 6 to 25 characters of well-formed UTF-8 that the host's word
// filter objects to nothing in. Without word lists no nickname passes.
inline constexpr size_t kNicknameMin = 6, kNicknameMax = 25;
bool nicknameFollowsRules(BackendPlatform& platform, std::string_view nickname);
// What a new player is called when its game-services name breaks the rules: "Runner" and eight
// digits drawn from its id (the player chooses its own nickname next).
std::string standInNickname(std::string_view id);
// Refuses, as NicknameTaken, a nickname another profile than `ownId`'s holds in any letter case.
contract::BackendResult<Done> nicknameFree(BackendPlatform& platform, std::string_view nickname, std::string_view ownId);
// `wanted` when no profile holds it, else the first free of wanted2, wanted3, ... (a new player
// whose game-services name someone already chose as nickname), cut so it keeps to kNicknameMax.
contract::BackendResult<std::string> freeNicknameVariant(BackendPlatform& platform, const std::string& wanted);

// The current season and the allowed client version, read by their fixed queries. A missing or
// ill-typed operator document is a Storage failure.
contract::BackendResult<std::int32_t> currentSeason(BackendPlatform& platform);
contract::BackendResult<std::string> requiredGameVersion(BackendPlatform& platform);

}  // namespace dv::server::facets
