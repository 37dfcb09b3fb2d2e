#pragma once
// The data of one view in a stream message: one segment per observer of the view, each a list
// of typed values, so an observer that skips its values never shifts the next observer's.
#include <array>
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "protocol/byte_stream.h"
#include "protocol/relay_messages.h"

namespace dv::protocol::relay {

inline constexpr std::size_t kMaxObserversPerView = 8;
inline constexpr std::size_t kMaxValuesPerSegment = 32;
inline constexpr std::size_t kMaxStreamString = 256;

// string, int32, float, bool, vector (x, y, z), rotation (x, y, z, w), in this variant order.
using StreamValue =
    std::variant<std::string, std::int32_t, float, bool, std::array<float, 3>, std::array<float, 4>>;
using StreamSegment = std::vector<StreamValue>;

// Tags 1 string, 2 int, 3 float, 4 bool, 5 vector, 6 rotation.
template <typename S>
bool serialize(S& s, StreamValue& v) {
    return variantOf<1>(s, v, Overloaded{kPlainValue, [](auto& st, std::string& x) {
                                             return st.string(x, kMaxStreamString);
                                         }});
}

template <typename S>
bool serializeSegments(S& s, std::vector<StreamSegment>& segments) {
    return s.list(segments, kMaxObserversPerView, [](auto& st, StreamSegment& seg) {
        return st.list(seg, kMaxValuesPerSegment, [](auto& s2, StreamValue& v) { return serialize(s2, v); });
    });
}

// Entry data of a view; empty when a segment breaks a limit.
std::vector<std::uint8_t> encodeSegments(const std::vector<StreamSegment>& segments);
bool decodeSegments(const std::vector<std::uint8_t>& data, std::vector<StreamSegment>& out);

}  // namespace dv::protocol::relay
