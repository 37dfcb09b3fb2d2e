#pragma once
// Server-side lookups of stored profiles: the first whose id (or nickname) equals the given
// text exactly, or none.
#include <optional>
#include <string_view>

#include "server/facets/backend_platform.h"

namespace dv::game {

class RegisterUtils {
public:
    static BackendResult<std::optional<PlayerProfile>> FindPlayer(BackendPlatform& platform, std::string_view id);
    static BackendResult<std::optional<PlayerProfile>> FindNickname(BackendPlatform& platform, std::string_view nickname);
};

// The current season and the allowed client version, read by their fixed queries. A missing or
// ill-typed operator document is a Storage failure.
BackendResult<std::int32_t> currentSeason(BackendPlatform& platform);
BackendResult<std::string> requiredGameVersion(BackendPlatform& platform);

}  // namespace dv::game
