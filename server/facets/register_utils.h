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
};

// The current season and the allowed client version, read by their fixed queries. A missing or
// ill-typed operator document is a Storage failure.
contract::BackendResult<std::int32_t> currentSeason(BackendPlatform& platform);
contract::BackendResult<std::string> requiredGameVersion(BackendPlatform& platform);

}  // namespace dv::server::facets
