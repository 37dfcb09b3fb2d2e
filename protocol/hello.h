#pragma once
// The first datagram a client sends the relay and the chat service, and the one check both make
// of it before anything is answered (PROTOCOL.md, "The door"): a ticket the backend signed for
// this user id and, when the hello names one, this nickname, unexpired.
#include <cstdint>
#include <span>
#include <string>

#include "base/expected.h"
#include "protocol/byte_stream.h"
#include "protocol/signed_token.h"

namespace dv::protocol {

// A user id and a nickname are the same fields wherever they travel.
inline constexpr std::size_t kMaxUserId = 64;
inline constexpr std::size_t kMaxNickname = 64;
inline constexpr std::size_t kMaxTicket = kMaxTokenBytes;

struct Hello {
    static constexpr std::uint8_t kType = 1;  // the same type byte on both services
    std::uint8_t version = 0;                 // the service's own protocol version
    std::string userId;
    std::string nickname;  // empty, or the ticket's
    std::string ticket;
};
template <typename S>
bool serialize(S& s, Hello& m) {
    return s.u8(m.version) && s.string(m.userId, kMaxUserId) && s.string(m.nickname, kMaxNickname) &&
           s.string(m.ticket, kMaxTicket);
}

// What a service expects of a hello.
struct HelloRules {
    std::uint8_t version;
    std::size_t maxDatagram;     // checked before parsing
    const PublicKey& ticketKey;  // the backend's
    std::int64_t nowUnix;        // for the ticket's expiry
};

// The ticket of a hello that may come in, or why it may not (a few words for the log line).
dv::Expected<Ticket, const char*> checkHello(std::span<const std::uint8_t> datagram, const HelloRules& rules);

}  // namespace dv::protocol
