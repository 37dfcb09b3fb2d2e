#include "server/backend/host_platform.h"

namespace dv::server::backend {

using contract::BackendError;

contract::BackendError toBackendError(const store::StoreError& e) {
    using K = store::StoreError::Kind;
    // Conflict must keep its own kind: OperationRunner reruns a call on it, while a Storage error
    // ends the call.
    return BackendError{e.kind == K::Conflict ? BackendError::Kind::Conflict : BackendError::Kind::Storage, e.message};
}

contract::BackendResult<std::optional<contract::Json>> HostPlatform::queryFirst(
    std::string_view queryText, const facets::QueryParams& params) {
    auto rows = store::runQueryText(tx_, queryText, params, 1);
    if (!rows) return dv::unexpected(toBackendError(rows.error()));
    // An empty result is a success holding nullopt, not an error.
    if (rows->empty()) return std::optional<contract::Json>{};
    return std::optional<contract::Json>(std::move(rows->front()));
}

contract::BackendResult<std::vector<contract::Json>> HostPlatform::queryAll(std::string_view queryText,
                                                                            const facets::QueryParams& params,
                                                                            size_t limit) {
    auto rows = store::runQueryText(tx_, queryText, params, limit);
    if (!rows) return dv::unexpected(toBackendError(rows.error()));
    return std::move(*rows);
}

contract::BackendResult<dv::Done> HostPlatform::insertDocument(std::string_view collection, const contract::Json& body) {
    auto meta = tx_.insert(collection, body);
    if (!meta) return dv::unexpected(toBackendError(meta.error()));
    return dv::Done{};
}

contract::BackendResult<dv::Done> HostPlatform::replaceDocument(std::string_view collection,
                                                               const contract::EntityMeta& expected,
                                                               const contract::Json& body) {
    auto meta = tx_.replace(collection, expected, body);
    if (!meta) return dv::unexpected(toBackendError(meta.error()));
    return dv::Done{};
}

contract::BackendResult<dv::Done> HostPlatform::save(contract::PlayerProfile& profile) {
    contract::Json body = contract::toJson(profile);
    auto meta = profile.entity.stored() ? tx_.replace("e_PlayerProfile", profile.entity, body)
                                        : tx_.insert("e_PlayerProfile", body);
    if (!meta) return dv::unexpected(toBackendError(meta.error()));
    // Takes over the new metadata, so a second save in the same call replaces this document
    // instead of inserting another.
    profile.entity = *meta;
    return dv::Done{};
}

// playerKey_ lets loggedInPlayer find this profile later in the same call; loggedIn_ is what the
// runner reports after the commit. A profile not yet stored is ignored.
void HostPlatform::logIn(const contract::PlayerProfile& profile) {
    if (profile.entity.stored()) {
        loggedIn_ = profile.entity.key;
        playerKey_ = profile.entity.key;
    }
}

contract::BackendResult<contract::PlayerProfile> HostPlatform::loggedInPlayer() {
    if (!playerKey_) return contract::fail(BackendError::Kind::NotLoggedIn, "no player is logged in");
    auto doc = tx_.get("e_PlayerProfile", *playerKey_);
    if (!doc) return dv::unexpected(toBackendError(doc.error()));
    if (!doc->has_value())
        return contract::fail(BackendError::Kind::NotLoggedIn, "the logged-in profile is gone");
    auto profile = contract::profileFromJson((*doc)->body);
    if (!profile) return contract::fail(BackendError::Kind::Storage, "the stored profile is unreadable");
    // save reads this metadata to choose replace over insert.
    profile->entity = (*doc)->meta;
    return std::move(*profile);
}

}  // namespace dv::server::backend
