// Tickets, proofs and hellos arrive from clients. Any bytes must verify as refused, never crash;
// bytes signed with the right key must read back exactly as signed, or be refused. The first
// byte picks: 0 the bytes are a token (ticket and proof), 1 they are a payload the key signs,
// 2 they are the hello datagram the relay and chat services check at their door.
#include <sodium.h>

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "base/base64url.h"
#include "protocol/hello.h"
#include "protocol/signed_token.h"

namespace {
namespace p = dv::protocol;
const p::KeyPair& key() {
    static const p::KeyPair k = p::generateKeyPair();
    return k;
}

void asToken(std::string_view text) {
    if (p::verifyTicket(text, key().publicKey, 0))
        __builtin_trap();  // nothing but our own signature verifies
    p::verifyToken(text, "dv-proof-v1", key().publicKey, 0);
}

// Behind a good signature the payload is trusted text, but it must still parse strictly: what
// verifies signs again to a token that verifies to the same contents.
void asSignedPayload(std::string_view payload) {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char*>(payload.data()), payload.size(),
                         key().secretKey.bytes.data());
    std::string token = dv::encodeBase64Url(payload) + "." + dv::encodeBase64Url(std::span(sig, sizeof sig));
    auto ticket = p::verifyTicket(token, key().publicKey, 0);
    if (!ticket) return;
    auto again = p::verifyTicket(p::signTicket(*ticket, key().secretKey), key().publicKey, 0);
    if (!again || again->userId != ticket->userId || again->nickname != ticket->nickname ||
        again->expiresAtUnix != ticket->expiresAtUnix)
        __builtin_trap();
}

void asHello(std::span<const std::uint8_t> datagram) {
    auto ticket = p::checkHello(datagram, {1, 8192, key().publicKey, std::time(nullptr)});
    if (ticket) __builtin_trap();  // a stranger's hello holds no ticket of ours
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            asToken(rest);
            break;
        case 1:
            asSignedPayload(rest);
            break;
        case 2:
            asHello(std::span(data + 1, size - 1));
            break;
    }
    return 0;
}
