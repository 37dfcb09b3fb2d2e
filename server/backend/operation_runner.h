#pragma once
// Runs one client call of an operation: the whole read-change-save inside one store
// transaction, run again from the start when another call changed the profile first.
#include <memory>
#include <optional>
#include <string>

#include "server/backend/host_platform.h"
#include "server/clock.h"
#include "server/facets/backend_platform.h"
#include "server/facets/server_rules.h"
#include "server/store/store.h"

namespace dv::server::backend {

// Keeps a login the call made, inside the call's transaction (the session names the player).
using LoginKeeper = std::function<store::StoreResult<dv::Done>(store::Transaction& tx, const std::string& playerKey)>;

struct CallRequest {
    std::string set;
    std::string operation;
    contract::Json args;
    std::optional<std::string> playerKey;  // the session's logged-in profile
    ProofCheck proofCheck;                 // checks the call's sign-in proof, if it carried one
    LoginKeeper keepLogin;                 // run before the commit when the call logged a player in
};

struct CallOutcome {
    contract::BackendResult<contract::Json> result = contract::Json();
    std::optional<std::string> loggedInKey;  // set when the call logged a profile in
    int attempts = 0;
};

class OperationRunner {
public:
    static constexpr int kMaxAttempts = 24;

    // Without rules the runner's calls pay no reward and no silver and take no nickname.
    OperationRunner(store::Store& store, UnixClock clock = systemClock(),
                    std::shared_ptr<const facets::ServerRules> rules = nullptr)
        : store_(store), clock_(std::move(clock)), rules_(std::move(rules)) {}
    CallOutcome call(const CallRequest& request);

private:
    store::Store& store_;
    UnixClock clock_;
    std::shared_ptr<const facets::ServerRules> rules_;
};

}  // namespace dv::server::backend
