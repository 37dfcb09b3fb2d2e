#pragma once
// Framing of one datagram: a type byte, then the message's fields through its serialize function.
// Nothing may follow the last field; a datagram with trailing bytes is malformed.
#include <cstdint>
#include <span>
#include <vector>

#include "protocol/byte_stream.h"

namespace dv::protocol {

template <typename Msg>
std::size_t measure(const Msg& msg);

// Encoded datagram, or an empty vector when a field breaks its limit (a caller's mistake). The
// size is measured first, so the datagram is one allocation rather than one per doubling.
template <typename Msg>
std::vector<std::uint8_t> encode(const Msg& msg) {
    std::vector<std::uint8_t> out;
    out.reserve(measure(msg));
    WriteStream w(out);
    w.u8(static_cast<std::uint8_t>(Msg::kType));
    if (!serialize(w, const_cast<Msg&>(msg))) return {};
    return out;
}

template <typename Msg>
std::size_t measure(const Msg& msg) {
    MeasureStream m;
    m.u8(0);
    return serialize(m, const_cast<Msg&>(msg)) ? m.size() : 0;
}

// The type byte of a datagram, or nullopt-like 0 for an empty one (0 is no message type).
inline std::uint8_t typeOf(std::span<const std::uint8_t> datagram) {
    return datagram.empty() ? 0 : datagram[0];
}

// Reads the body that follows the type byte.
template <typename Msg>
bool decode(std::span<const std::uint8_t> datagram, Msg& msg) {
    if (datagram.empty() || datagram[0] != static_cast<std::uint8_t>(Msg::kType)) return false;
    ReadStream r(datagram.subspan(1));
    return serialize(r, msg) && r.atEnd();
}

}  // namespace dv::protocol
