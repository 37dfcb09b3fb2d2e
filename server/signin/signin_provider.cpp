/*
 * Creates accounts and exchanges an account's credential for a short-lived signed proof.
 * createAccount hands the clear credential to the caller and gives the store just its hash.
 * issueProof hashes what is presented, compares it with the stored hash and signs the account id
 * with an expiry. verifyProof works from the key, the clock and the proof alone, so it makes no
 * store call.
 */
#include "server/signin/signin_provider.h"

#include <sodium.h>

#include "base/base64url.h"

namespace dv::server::signin {

namespace {
std::string randomText(size_t bytes) {
    std::string raw(bytes, '\0');
    randombytes_buf(raw.data(), raw.size());
    return encodeBase64Url(raw);
}

// Unkeyed BLAKE2b of 32 bytes, written as 64 hex digits plus the closing zero, hence 65. Changing
// the hash or its length would make credentials already stored unmatchable.
std::string hashHex(std::string_view text) {
    unsigned char digest[32];
    crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(text.data()), text.size(), nullptr, 0);
    char hex[65];
    sodium_bin2hex(hex, sizeof hex, digest, sizeof digest);
    return hex;
}

dv::Unexpected<SigninError> error(SigninError::Kind kind, std::string message) {
    return dv::unexpected(SigninError{kind, std::move(message)});
}
}  // namespace

bool isAcceptableName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameBytes) return false;
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7f) return false;
    return true;
}

SigninProvider::SigninProvider(store::Store& store, protocol::KeyPair key, UnixClock clock)
    : store_(store), key_(key), clock_(std::move(clock)) {
    // sodium_init returns 1 when the library is already initialised, so a second provider passes.
    if (sodium_init() < 0) std::abort();
}

SigninResult<NewAccount> SigninProvider::createAccount(std::string_view name) {
    if (!isAcceptableName(name)) return error(SigninError::Kind::BadRequest, "a name has 1 to 64 bytes and no control characters");
    NewAccount account{"dv-" + store::newDocumentKey(), std::string(name), randomText(32)};
    store::SigninAccount stored{account.id, account.name, hashHex(account.credential), clock_()};
    if (auto r = store_.insertAccount(stored); !r) return error(SigninError::Kind::Unavailable, r.error().message);
    return account;
}

SigninResult<Proof> SigninProvider::issueProof(std::string_view id, std::string_view credential) {
    // Bounds the input before any hashing or lookup.
    if (id.empty() || id.size() > 128 || credential.empty() || credential.size() > 128)
        return error(SigninError::Kind::Unauthorized, "unknown account or wrong credential");
    auto account = store_.findAccount(id);
    if (!account) return error(SigninError::Kind::Unavailable, account.error().message);
    std::string given = hashHex(credential);
    // sodium_memcmp reads the same number of bytes from both sides, so the lengths must be
    // compared first.
    if (!account->has_value() || (*account)->credentialHash.size() != given.size() ||
        sodium_memcmp((*account)->credentialHash.data(), given.data(), given.size()) != 0)
        return error(SigninError::Kind::Unauthorized, "unknown account or wrong credential");
    // With the clock at 1000 the proof expires at 1300.
    std::int64_t expires = clock_() + kProofLifetimeSeconds;
    std::string token = protocol::signToken({std::string(kProofPurpose), {std::string(id)}, expires}, key_.secretKey);
    if (token.empty()) return error(SigninError::Kind::BadRequest, "the id cannot be signed");
    return Proof{std::move(token), expires};
}

bool SigninProvider::verifyProof(std::string_view proof, std::string_view id) const {
    auto check = protocol::verifyToken(proof, kProofPurpose, key_.publicKey, clock_());
    return check.ok() && check.contents->fields.size() == 1 && check.contents->fields[0] == id;
}

}  // namespace dv::server::signin
