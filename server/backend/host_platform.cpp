#include "server/backend/host_platform.h"

namespace dv::server::backend {

using game::BackendError;

game::BackendError toBackendError(const store::StoreError& e) {
    using K = store::StoreError::Kind;
    return BackendError{e.kind == K::Conflict ? BackendError::Kind::Conflict : BackendError::Kind::Storage, e.message};
}

game::BackendResult<std::optional<game::Json>> HostPlatform::queryFirst(std::string_view queryText,
                                                                        const game::QueryParams& params) {
    auto rows = store::runQueryText(tx_, queryText, params, 1);
    if (!rows) return dv::unexpected(toBackendError(rows.error()));
    if (rows->empty()) return std::optional<game::Json>{};
    return std::optional<game::Json>(std::move(rows->front()));
}

game::BackendResult<dv::Done> HostPlatform::save(game::PlayerProfile& profile) {
    game::Json body = game::toJson(profile);
    auto meta = profile.entity.stored() ? tx_.replace("e_PlayerProfile", profile.entity, body)
                                        : tx_.insert("e_PlayerProfile", body);
    if (!meta) return dv::unexpected(toBackendError(meta.error()));
    profile.entity = *meta;
    return dv::Done{};
}

void HostPlatform::logIn(const game::PlayerProfile& profile) {
    if (profile.entity.stored()) {
        loggedIn_ = profile.entity.key;
        playerKey_ = profile.entity.key;
    }
}

game::BackendResult<game::PlayerProfile> HostPlatform::loggedInPlayer() {
    if (!playerKey_) return game::fail(BackendError::Kind::NotLoggedIn, "no player is logged in");
    auto doc = tx_.get("e_PlayerProfile", *playerKey_);
    if (!doc) return dv::unexpected(toBackendError(doc.error()));
    if (!doc->has_value()) return game::fail(BackendError::Kind::NotLoggedIn, "the logged-in profile is gone");
    auto profile = game::profileFromJson((*doc)->body);
    if (!profile) return game::fail(BackendError::Kind::Storage, "the stored profile is unreadable");
    profile->entity = (*doc)->meta;
    return std::move(*profile);
}

}  // namespace dv::server::backend
