#pragma once
// The chat service's messages (PROTOCOL.md shows their bytes), all on the reliable channel.
#include <cstdint>
#include <string>

#include "protocol/byte_stream.h"
#include "protocol/hello.h"

namespace dv::protocol::chat {

inline constexpr std::uint8_t kVersion = 1;
using protocol::kMaxUserId;
inline constexpr std::size_t kMaxContent = 1024;
inline constexpr std::size_t kMaxDatagram = 4096;

enum class Type : std::uint8_t {
    Hello = 1,           // client → chat
    SendPrivate = 2,     // client → chat
    Welcome = 64,        // chat → client
    PrivateMessage = 65  // chat → client (to the recipient, and the sender's own copy)
};
static_assert(static_cast<std::uint8_t>(Type::Hello) == protocol::Hello::kType);

// The relay's Hello (hello.h), of version kVersion: the same fields, the same check.
using protocol::Hello;

struct SendPrivate {
    static constexpr Type kType = Type::SendPrivate;
    std::string recipient;
    std::string content;
};
template <typename S>
bool serialize(S& s, SendPrivate& m) {
    return s.string(m.recipient, kMaxUserId) && s.string(m.content, kMaxContent);
}

struct Welcome {
    static constexpr Type kType = Type::Welcome;
    std::string userId;
};
template <typename S>
bool serialize(S& s, Welcome& m) {
    return s.string(m.userId, kMaxUserId);
}

struct PrivateMessage {
    static constexpr Type kType = Type::PrivateMessage;
    std::string sender;
    std::string recipient;
    std::string content;
};
template <typename S>
bool serialize(S& s, PrivateMessage& m) {
    return s.string(m.sender, kMaxUserId) && s.string(m.recipient, kMaxUserId) &&
           s.string(m.content, kMaxContent);
}

}  // namespace dv::protocol::chat
