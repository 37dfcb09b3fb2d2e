#pragma once
// Ed25519-signed tokens: the backend's tickets (a user id and nickname the relay and chat
// services accept) and the sign-in provider's proofs of sign-in. A token is
// base64url(payload) "." base64url(signature); the payload is a purpose word, the fields and an
// expiry, one per line. Verification checks size, purpose, signature and expiry, in that order.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv::protocol {

inline constexpr size_t kMaxTokenBytes = 2048;

struct PublicKey {
    std::array<unsigned char, 32> bytes{};
};
struct SecretKey {
    std::array<unsigned char, 64> bytes{};
};
struct KeyPair {
    PublicKey publicKey;
    SecretKey secretKey;
};

KeyPair generateKeyPair();
// Hex text of a key, for key files and settings; parse returns nullopt on bad text.
std::string toHex(const PublicKey& key);
std::string toHex(const SecretKey& key);
std::optional<PublicKey> publicKeyFromHex(std::string_view hex);
std::optional<SecretKey> secretKeyFromHex(std::string_view hex);
PublicKey publicKeyOf(const SecretKey& key);

struct TokenContents {
    std::string purpose;
    std::vector<std::string> fields;
    std::int64_t expiresAtUnix = 0;
};

// Fields must not contain '\n'; returns "" if one does.
std::string signToken(const TokenContents& contents, const SecretKey& key);
enum class TokenError { Malformed, WrongPurpose, BadSignature, Expired };
struct TokenCheck {
    std::optional<TokenContents> contents;
    TokenError error = TokenError::Malformed;
    bool ok() const { return contents.has_value(); }
};
TokenCheck verifyToken(std::string_view token, std::string_view purpose, const PublicKey& key, std::int64_t nowUnix);

// The backend's ticket for the relay and chat services.
struct Ticket {
    std::string userId;
    std::string nickname;
    std::int64_t expiresAtUnix = 0;
};
inline constexpr std::string_view kTicketPurpose = "dv-ticket-v1";
std::string signTicket(const Ticket& ticket, const SecretKey& key);
std::optional<Ticket> verifyTicket(std::string_view token, const PublicKey& key, std::int64_t nowUnix);

}  // namespace dv::protocol
