/*
 * Converts stream segments to bytes and back through one shared template, serializeSegments.
 */
#include "protocol/stream_values.h"

namespace dv::protocol::relay {

std::vector<std::uint8_t> encodeSegments(const std::vector<StreamSegment>& segments) {
    std::vector<std::uint8_t> out;
    WriteStream w(out);
    // The template also serves reading, so it takes a mutable reference.
    if (!serializeSegments(w, const_cast<std::vector<StreamSegment>&>(segments))) return {};
    return out;
}

bool decodeSegments(const std::vector<std::uint8_t>& data, std::vector<StreamSegment>& out) {
    ReadStream r(data);
    // Leftover bytes after the last segment count as failure.
    return serializeSegments(r, out) && r.atEnd();
}

}  // namespace dv::protocol::relay
