#pragma once
// UTF-8 decoding, validation and encoding: the one reading of the encoding that wire strings,
// typed text and the nickname filter share. Well-formed means no stray or cut-short sequence,
// no overlong form, no surrogate (U+D800..U+DFFF) and nothing above U+10FFFF.
#include <cstddef>
#include <string>
#include <string_view>

namespace dv {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// One sequence read from a text. A malformed one reads as U+FFFD with `valid` false and covers
// the bytes that belong to it: its lead byte and the continuation bytes that followed before
// the fault (at least one byte, so a reader always moves on).
struct Utf8Sequence {
    char32_t codePoint = kReplacementCharacter;
    std::size_t length = 1;
    bool valid = false;
};

// The sequence starting at text[at]; `at` must be inside the text.
Utf8Sequence decodeUtf8At(std::string_view text, std::size_t at);
bool isValidUtf8(std::string_view text);
// Every sequence as its code point; each malformed one becomes one U+FFFD.
std::u32string decodeUtf8(std::string_view text);
// Code points as UTF-8 (the caller hands valid code points).
std::string encodeUtf8(std::u32string_view text);

}  // namespace dv
