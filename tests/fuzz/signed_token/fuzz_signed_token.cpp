// Tickets and proofs arrive from clients: any bytes must verify as refused, never crash.
#include <cstdint>
#include <string_view>

#include "protocol/signed_token.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const auto key = dv::protocol::generateKeyPair();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto ticket = dv::protocol::verifyTicket(text, key.publicKey, 0);
    if (ticket) __builtin_trap();  // nothing but our own signature verifies
    dv::protocol::verifyToken(text, "dv-proof-v1", key.publicKey, 0);
    return 0;
}
