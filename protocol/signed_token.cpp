/*
 * Signs and verifies short text tokens and converts keys to and from hex, using libsodium.
 * signToken joins purpose, fields and expiry with newlines, signs those bytes and encodes both
 * parts; verifyToken undoes this step by step and fills contents only when every check has passed.
 * The ticket functions are a thin layer that fixes the purpose and the field order. The newline is
 * the sole separator, so a field's position is its meaning.
 */
#include "protocol/signed_token.h"

#include <sodium.h>

#include <cassert>
#include <charconv>

#include "base/base64url.h"

namespace dv::protocol {

namespace {
// sodium_init returns 0 the first time and 1 when the library is already initialised, so both pass
// the assert. The call stands outside the assert so that it still runs when NDEBUG removes the
// check.
struct SodiumInit {
    SodiumInit() {
        [[maybe_unused]] int rc = sodium_init();
        assert(rc >= 0);
    }
};
// The function-local static runs the initialisation once, even when several threads arrive
// together; later calls cost next to nothing.
void ensureSodium() { static SodiumInit init; }

template <size_t N>
std::string hexOf(const std::array<unsigned char, N>& bytes) {
    // sodium_bin2hex also writes a terminating NUL, so 32 bytes need a buffer of 65; pop_back then
    // leaves the 64 digits.
    std::string out(N * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes.data(), N);
    out.pop_back();
    return out;
}

template <size_t N>
std::optional<std::array<unsigned char, N>> bytesOfHex(std::string_view hex) {
    std::array<unsigned char, N> out{};
    size_t len = 0;
    if (hex.size() != N * 2) return std::nullopt;
    // With no ignore set and no end pointer, a character that is not a hex digit makes the call
    // fail, so separators are refused too.
    if (sodium_hex2bin(out.data(), N, hex.data(), hex.size(), nullptr, &len, nullptr) != 0 || len != N)
        return std::nullopt;
    return out;
}

// Keeps empty pieces, so n newlines give n + 1 views: "a\n\nb" gives "a", "" and "b". The views
// point into s, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view s) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        auto nl = s.find('\n', start);
        if (nl == std::string_view::npos) {
            out.push_back(s.substr(start));
            return out;
        }
        out.push_back(s.substr(start, nl - start));
        start = nl + 1;
    }
}
}  // namespace

KeyPair generateKeyPair() {
    ensureSodium();
    KeyPair kp;
    crypto_sign_keypair(kp.publicKey.bytes.data(), kp.secretKey.bytes.data());
    return kp;
}

std::string toHex(const PublicKey& key) { return hexOf(key.bytes); }
std::string toHex(const SecretKey& key) { return hexOf(key.bytes); }

std::optional<PublicKey> publicKeyFromHex(std::string_view hex) {
    ensureSodium();
    auto b = bytesOfHex<32>(hex);
    if (!b) return std::nullopt;
    return PublicKey{*b};
}

std::optional<SecretKey> secretKeyFromHex(std::string_view hex) {
    ensureSodium();
    auto b = bytesOfHex<64>(hex);
    if (!b) return std::nullopt;
    return SecretKey{*b};
}

PublicKey publicKeyOf(const SecretKey& key) {
    ensureSodium();
    PublicKey pk;
    // A libsodium Ed25519 secret key carries its public key in its second half, so this extracts
    // it.
    crypto_sign_ed25519_sk_to_pk(pk.bytes.data(), key.bytes.data());
    return pk;
}

std::string signToken(const TokenContents& contents, const SecretKey& key) {
    ensureSodium();
    std::string payload = contents.purpose;
    for (auto& f : contents.fields) {
        // A newline inside a field would split it in two and shift the fields after it.
        if (f.find('\n') != std::string::npos) return {};
        payload += '\n';
        payload += f;
    }
    payload += '\n';
    payload += std::to_string(contents.expiresAtUnix);
    unsigned char sig[crypto_sign_BYTES];
    // The signature covers the raw payload, such as "p\na\nb\n100" for purpose p, fields a and b
    // and expiry 100, not its base64url text.
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                         key.bytes.data());
    return encodeBase64Url(payload) + "." + encodeBase64Url(sig);
}

TokenCheck verifyToken(std::string_view token, std::string_view purpose, const PublicKey& key, std::int64_t nowUnix) {
    ensureSodium();
    // The error starts as Malformed, so the plain returns below report that; it has meaning only
    // when ok() is false.
    TokenCheck check;
    if (token.empty() || token.size() > kMaxTokenBytes) return check;
    auto dot = token.find('.');
    if (dot == std::string_view::npos) return check;
    auto payload = decodeBase64Url(token.substr(0, dot));
    auto sig = decodeBase64Url(token.substr(dot + 1));
    if (!payload || !sig || sig->size() != crypto_sign_BYTES) return check;
    auto lines = splitLines(*payload);
    // Purpose and expiry are the minimum; a token without fields has exactly these two lines.
    if (lines.size() < 2) return check;
    if (lines.front() != purpose) {
        check.error = TokenError::WrongPurpose;
        return check;
    }
    if (crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(sig->data()),
                                    reinterpret_cast<const unsigned char*>(payload->data()), payload->size(),
                                    key.bytes.data()) != 0) {
        check.error = TokenError::BadSignature;
        return check;
    }
    std::int64_t expires = 0;
    auto last = lines.back();
    auto [ptr, ec] = std::from_chars(last.data(), last.data() + last.size(), expires);
    // The number must fill the whole line: "100x" parses as 100 but stops early and is refused.
    if (ec != std::errc{} || ptr != last.data() + last.size()) return check;
    // The expiry second itself is already too late: with expiry 100, 99 passes and 100 does not.
    if (nowUnix >= expires) {
        check.error = TokenError::Expired;
        return check;
    }
    TokenContents c;
    c.purpose = std::string(lines.front());
    // Skips the first and last lines; a ticket's four lines give i = 1 and 2, the user id and
    // nickname.
    for (size_t i = 1; i + 1 < lines.size(); ++i) c.fields.emplace_back(lines[i]);
    c.expiresAtUnix = expires;
    check.contents = std::move(c);
    return check;
}

std::string signTicket(const Ticket& ticket, const SecretKey& key) {
    return signToken({std::string(kTicketPurpose), {ticket.userId, ticket.nickname}, ticket.expiresAtUnix}, key);
}

std::optional<Ticket> verifyTicket(std::string_view token, const PublicKey& key, std::int64_t nowUnix) {
    auto check = verifyToken(token, kTicketPurpose, key, nowUnix);
    // ok() must be tested first, since contents is empty after a failure.
    if (!check.ok() || check.contents->fields.size() != 2) return std::nullopt;
    return Ticket{check.contents->fields[0], check.contents->fields[1], check.contents->expiresAtUnix};
}

}  // namespace dv::protocol
