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

template <typename S>
bool serialize(S& s, StreamValue& v) {
    std::uint8_t tag = static_cast<std::uint8_t>(v.index() + 1);
    if (!s.u8(tag)) return false;
    if constexpr (S::kReading) {
        switch (tag) {
            case 1:
                v.template emplace<std::string>();
                break;
            case 2:
                v.template emplace<std::int32_t>(0);
                break;
            case 3:
                v.template emplace<float>(0.0f);
                break;
            case 4:
                v.template emplace<bool>(false);
                break;
            case 5:
                v.template emplace<std::array<float, 3>>();
                break;
            case 6:
                v.template emplace<std::array<float, 4>>();
                break;
            default:
                return false;
        }
    }
    switch (v.index()) {
        case 0:
            return s.string(std::get<0>(v), kMaxStreamString);
        case 1:
            return s.i32(std::get<1>(v));
        case 2:
            return s.f32(std::get<2>(v));
        case 3:
            return s.boolean(std::get<3>(v));
        case 4:
            return floats(s, std::get<4>(v));
        default:
            return floats(s, std::get<5>(v));
    }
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
