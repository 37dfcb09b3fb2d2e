/*
 * Counts, cuts and filters UTF-8 text. Counting and cutting only tell continuation bytes from the
 * rest, and the cuts are views into the caller's string; utf8Printable decodes each sequence and
 * builds a new string.
 */
#include "engine/ui/utf8.h"

#include "base/utf8.h"

namespace dv::engine {

namespace {
bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}
}  // namespace

size_t utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if (!isContinuation(c)) ++n;
    return n;
}

std::string_view utf8Prefix(std::string_view s, size_t count) {
    size_t seen = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (isContinuation(static_cast<unsigned char>(s[i]))) continue;
        // Cutting at the next lead byte keeps the last character whole: a prefix of 1 from a
        // two-byte letter and "!" is 2 bytes long.
        if (seen == count) return s.substr(0, i);
        ++seen;
    }
    return s;
}

std::string_view utf8DropLast(std::string_view s) {
    if (s.empty()) return s;
    size_t i = s.size() - 1;
    while (i > 0 && isContinuation(static_cast<unsigned char>(s[i]))) --i;
    return s.substr(0, i);
}

std::string utf8Printable(std::string_view s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const Utf8Sequence seq = decodeUtf8At(s, i);
        const char32_t cp = seq.codePoint;
        bool control = cp < 0x20 || (cp >= 0x7F && cp < 0xA0);
        if (seq.valid && !control) out.append(s.substr(i, seq.length));
        // The loop ends only if the decoder reports a length of at least 1, for invalid bytes too.
        i += seq.length;
    }
    return out;
}

}  // namespace dv::engine
