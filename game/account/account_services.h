#pragma once
// What the account scenes ask of the platform: the device's game-services sign-in and the
// backend's operation calls. A world subsystem holding the two; the client puts in the real ones
// (platform_account_services.h, over services/signin and services/backend), unit tests put in
// in-process ones.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/async.h"
#include "engine/system.h"
#include "services/backend/backend_client.h"
#include "services/signin/game_services_signin.h"

namespace dv::game {

using services::CallResult;   // ok, result (the operation's answer), status, errorCode, message
using services::ProofResult;  // ok, proof (never logged), error

// The device's game services: signing in, the local user, and proofs of sign-in for the backend.
class GameServicesSignIn {
  public:
    virtual ~GameServicesSignIn() = default;
    // The platform runtime of the game services (before any sign-in).
    virtual bool isActivated() const = 0;
    virtual void activate() = 0;
    // True once the player is signed in.
    virtual bool isAuthenticated() const = 0;
    // The last sign-in ended without success.
    virtual bool hasFailed() const = 0;
    // Starts signing in; false when it could not even start.
    virtual bool authenticate() = 0;
    virtual std::string localUserId() const = 0;
    virtual std::string localUserName() const = 0;
    // A fresh proof that this device is signed in as localUserId().
    virtual engine::Async<ProofResult> freshProof() = 0;
};

// The backend: an operation of a set, by name, with its arguments; `proof` goes along with the
// calls that need one (Register).
class BackendCalls {
  public:
    virtual ~BackendCalls() = default;
    virtual engine::Async<CallResult> call(std::string set, std::string operation, services::Json args,
                                           std::optional<std::string> proof = std::nullopt) = 0;
};

class AccountServices : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;
    std::shared_ptr<GameServicesSignIn> signIn;
    std::shared_ptr<BackendCalls> backend;
    // The client's one connection to dashvale-server when it runs against one (null in unit
    // tests): its session is the player that Register logged in, so every part of the game that
    // talks to the backend (tickets, store, rewards) goes through it or through `backend`.
    std::shared_ptr<services::BackendClient> client;
};

// Why a call failed, for one log line (never a token or proof).
inline std::string describeFailure(const CallResult& r) {
    std::string out = r.errorCode.empty() ? "failed" : r.errorCode;
    if (r.status) out += " (status " + std::to_string(r.status) + ")";
    if (!r.message.empty()) out += ": " + r.message;
    return out;
}

}  // namespace dv::game
