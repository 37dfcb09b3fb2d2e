#pragma once
// The backend platform of one operation call: its queries and saves go through one store
// transaction; a login is only recorded, and the caller applies it once the call has committed.
#include <functional>
#include <optional>
#include <string>

#include "server/facets/backend_platform.h"
#include "server/facets/server_rules.h"
#include "server/store/store.h"

namespace dv::server::backend {

using ProofCheck = std::function<bool(std::string_view id)>;

class HostPlatform : public facets::BackendPlatform {
public:
    HostPlatform(store::Transaction& tx, std::optional<std::string> playerKey, ProofCheck proofCheck,
                 std::int64_t nowUnix, const facets::ServerRules* rules = nullptr)
        : tx_(tx), playerKey_(std::move(playerKey)), proofCheck_(std::move(proofCheck)), now_(nowUnix),
          rules_(rules) {}

    contract::BackendResult<std::optional<contract::Json>> queryFirst(
        std::string_view queryText, const facets::QueryParams& params) override;
    contract::BackendResult<dv::Done> save(contract::PlayerProfile& profile) override;
    contract::BackendResult<std::vector<contract::Json>> queryAll(std::string_view queryText,
                                                                  const facets::QueryParams& params,
                                                                  size_t limit) override;
    contract::BackendResult<dv::Done> insertDocument(std::string_view collection, const contract::Json& body) override;
    contract::BackendResult<dv::Done> replaceDocument(std::string_view collection, const contract::EntityMeta& expected,
                                                      const contract::Json& body) override;
    const facets::EconomyRules* economy() override { return rules_ ? &rules_->economy : nullptr; }
    const contract::ProfanityFilter* nicknameWords() override { return rules_ ? &rules_->nicknameWords : nullptr; }
    void logIn(const contract::PlayerProfile& profile) override;
    contract::BackendResult<contract::PlayerProfile> loggedInPlayer() override;
    bool verifyProof(std::string_view id) override { return proofCheck_ && proofCheck_(id); }
    contract::DateTime now() override { return contract::DateTime::fromUnix(now_); }

    // The profile key the call logged in, if it did.
    const std::optional<std::string>& loggedInKey() const { return loggedIn_; }

private:
    store::Transaction& tx_;
    std::optional<std::string> playerKey_;
    ProofCheck proofCheck_;
    std::int64_t now_;
    const facets::ServerRules* rules_;
    std::optional<std::string> loggedIn_;
};

contract::BackendError toBackendError(const store::StoreError& e);

}  // namespace dv::server::backend
