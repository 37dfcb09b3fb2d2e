#pragma once
// What the operation sets ask of the backend that hosts them: document queries with bound
// parameters, saving a profile, the calling player's login, and the sign-in proof. The server
// gives one per call (server/host_platform.h); tests may give their own.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "contract/backend_error.h"
#include "contract/date_time.h"
#include "contract/json.h"
#include "contract/profanity/profanity_filter.h"
#include "contract/records.h"
#include "server/facets/economy_rules.h"

namespace dv::server::facets {

// Bound query parameters by name, without the '@'.
using QueryParams = std::map<std::string, contract::Json, std::less<>>;

class BackendPlatform {
public:
    virtual ~BackendPlatform() = default;

    // Runs a document query; the first value of its result, or nullopt when the result is empty.
    // A query returning whole documents (`RETURN e`) gives them with "_key" and "_rev" added.
    virtual contract::BackendResult<std::optional<contract::Json>> queryFirst(std::string_view queryText,
                                                                              const QueryParams& params) = 0;
    // Inserts a new profile or replaces a stored one whose revision is still the stored one
    // (Conflict otherwise); updates profile.entity.
    virtual contract::BackendResult<Done> save(contract::PlayerProfile& profile) = 0;
    // Every value of a query's result, at most `limit` of them, in stored order. Hosts without
    // other collections than profiles (in-memory test platforms) need not give it.
    virtual contract::BackendResult<std::vector<contract::Json>> queryAll(std::string_view queryText,
                                                                          const QueryParams& params, size_t limit) {
        (void)queryText, (void)params, (void)limit;
        return contract::fail(contract::BackendError::Kind::Storage, "this host runs no list queries");
    }
    // Inserts a new document into a collection other than the profiles'.
    virtual contract::BackendResult<Done> insertDocument(std::string_view collection, const contract::Json& body) {
        (void)collection, (void)body;
        return contract::fail(contract::BackendError::Kind::Storage, "this host stores no other documents");
    }
    // Replaces a document of such a collection if it still has `expected.revision` (Conflict otherwise).
    virtual contract::BackendResult<Done> replaceDocument(std::string_view collection,
                                                          const contract::EntityMeta& expected,
                                                          const contract::Json& body) {
        (void)collection, (void)expected, (void)body;
        return contract::fail(contract::BackendError::Kind::Storage, "this host stores no other documents");
    }
    // The reward tables and the silver bound. A host without them pays no reward and no silver.
    virtual const EconomyRules* economy() { return nullptr; }
    // The nickname filter's word lists. A host without them takes no nickname a player chooses.
    virtual const contract::ProfanityFilter* nicknameWords() { return nullptr; }
    // Logs the profile in as the calling player; it takes effect when the call succeeds.
    virtual void logIn(const contract::PlayerProfile& profile) = 0;
    // The calling player's stored profile; NotLoggedIn when the caller has none.
    virtual contract::BackendResult<contract::PlayerProfile> loggedInPlayer() = 0;
    // Whether the caller proved it is signed in to the game services as `id`.
    virtual bool verifyProof(std::string_view id) = 0;
    virtual contract::DateTime now() = 0;
};

// A whole stored profile document (with "_key" and "_rev") as a profile with its entity.
std::optional<contract::PlayerProfile> profileFromStored(const contract::Json& document);

}  // namespace dv::server::facets
