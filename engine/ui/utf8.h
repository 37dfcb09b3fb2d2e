#pragma once
// The few UTF-8 operations typed text needs. Lengths count code points, not bytes; decoding
// itself is base/utf8.h's.
#include <cstddef>
#include <string>
#include <string_view>

namespace dv::engine {

size_t utf8Length(std::string_view s);
// The first `count` code points of s.
std::string_view utf8Prefix(std::string_view s, size_t count);
// s without its last code point.
std::string_view utf8DropLast(std::string_view s);
// Keeps well-formed code points that are not control characters; drops everything else.
std::string utf8Printable(std::string_view s);

}  // namespace dv::engine
