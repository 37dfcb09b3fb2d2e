#pragma once
// The device's game-services sign-in, served by dashvale-server: accounts (id, name and a
// secret credential the device keeps) and short-lived proofs of sign-in, Ed25519-signed, which
// the backend checks before Register and Login.
#include <cstdint>
#include <string>
#include <string_view>

#include "base/expected.h"
#include "protocol/signed_token.h"
#include "server/clock.h"
#include "server/store/store.h"

namespace dv::server::signin {

inline constexpr std::string_view kProofPurpose = "dv-proof-v1";
inline constexpr std::int64_t kProofLifetimeSeconds = 300;
inline constexpr size_t kMaxNameBytes = 64;

struct NewAccount {
    std::string id;
    std::string name;
    std::string credential;  // shown once, to the device that asked; stored only as a hash
};

struct Proof {
    std::string proof;
    std::int64_t expiresAtUnix = 0;
};

struct SigninError {
    enum class Kind { BadRequest, Unauthorized, Unavailable };
    Kind kind;
    std::string message;
};

template <typename T>
using SigninResult = dv::Expected<T, SigninError>;

class SigninProvider {
public:
    SigninProvider(store::Store& store, protocol::KeyPair key, UnixClock clock = systemClock());

    SigninResult<NewAccount> createAccount(std::string_view name);
    // Unauthorized for an unknown id or a wrong credential (the two are not told apart).
    SigninResult<Proof> issueProof(std::string_view id, std::string_view credential);
    // Whether `proof` is this provider's, unexpired, for exactly `id`.
    bool verifyProof(std::string_view proof, std::string_view id) const;
    const protocol::PublicKey& publicKey() const { return key_.publicKey; }

private:
    store::Store& store_;
    protocol::KeyPair key_;
    UnixClock clock_;
};

// A display name the provider accepts: 1 to 64 bytes, no control characters.
bool isAcceptableName(std::string_view name);

}  // namespace dv::server::signin
