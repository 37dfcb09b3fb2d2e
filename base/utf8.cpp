/*
 * Reads and writes UTF-8 with one decoder at the centre. Validation and whole-text decoding both
 * step through the text by the length that decoder returns, so they agree on where each sequence
 * ends and which ones are malformed.
 */
#include "base/utf8.h"

#include <cassert>

namespace dv {

// The lead byte gives the number of continuation bytes and the top bits of the code point, and
// each continuation byte adds six more. For E2 82 AC, cp goes from 0x2 to 0x82 to 0x20AC.
Utf8Sequence decodeUtf8At(std::string_view text, std::size_t at) {
    assert(at < text.size());
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true};
    std::size_t extra;
    char32_t cp;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        cp = lead & 0x07;
    } else {
        return {};  // a continuation byte or 0xF8..0xFF where a sequence should start
    }
    std::size_t length = 1;
    for (; length <= extra; ++length) {
        if (at + length >= text.size()) return {kReplacementCharacter, length, false};  // cut short
        const auto next = static_cast<unsigned char>(text[at + length]);
        // The offending byte is not counted, so it is read again as the start of the next
        // sequence: E2 82 41 gives one U+FFFD of length 2, then "A".
        if ((next & 0xC0) != 0x80) return {kReplacementCharacter, length, false};
        cp = (cp << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each number of extra bytes. C0 AF would decode to 0x2F, below
    // 0x80, so it is refused as overlong.
    static constexpr char32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return {kReplacementCharacter, length, false};
    return {cp, length, true};
}

bool isValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        // ASCII bytes are valid by themselves and skip the full decoder.
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        const Utf8Sequence s = decodeUtf8At(text, i);
        if (!s.valid) return false;
        i += s.length;
    }
    return true;
}

std::u32string decodeUtf8(std::string_view text) {
    std::u32string out;
    // Each sequence takes at least one byte, so the byte count is an upper bound.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Sequence s = decodeUtf8At(text, i);
        out.push_back(s.codePoint);
        i += s.length;
    }
    return out;
}

// The ranges mirror the decoder's shortest forms, so U+20AC takes the three-byte branch and
// becomes E2 82 AC. Surrogates and values above U+10FFFF are not checked here.
std::string encodeUtf8(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
        } else if (c < 0x800) {
            out.push_back(static_cast<char>(0xC0 | (c >> 6)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | (c >> 12)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | (c >> 18)));
            out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

}  // namespace dv
