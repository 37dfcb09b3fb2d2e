#pragma once
// The small part of Unicode a nickname check needs beyond decoding (base/utf8.h): lower case and
// accent folding for the Latin letters of Dashvale's seven languages (Turkish İ/ı included),
// invisible characters, combining accents and full-width forms. Other scripts pass through
// unchanged.
#include <string>
#include <string_view>

namespace dv::contract::unicode {

// Characters that draw nothing and only hide letters from a check: zero-width spaces and joiners,
// direction marks, the soft hyphen, variation selectors, the byte-order mark.
bool isIgnorable(char32_t c);
// Combining accents (U+0300..U+036F).
bool isCombiningMark(char32_t c);
// The precomposed letter for a letter followed by a combining accent ('o' + U+0308 → 'ö'),
// or 0 when there is none in the Latin ranges handled here.
char32_t compose(char32_t base, char32_t mark);
// Full-width ASCII forms (U+FF01..U+FF5E) → ASCII; everything else unchanged.
char32_t narrow(char32_t c);

// A Latin letter: ASCII, Latin-1 and Latin Extended-A letters, and Romanian ș/ț.
bool isLetter(char32_t c);
// Lower case for those letters; 'I' and 'İ' both become 'i' ('ı' stays 'ı').
char32_t toLower(char32_t c);
inline bool isUpper(char32_t c) {
    return isLetter(c) && toLower(c) != c;
}
// The accent-free spelling of a lower-case letter: 'ö' → "o", 'ı' → "i", 'ß' → "ss", 'œ' → "oe";
// empty for a letter that has no accent to drop.
std::u32string_view foldLower(char32_t lower);

}  // namespace dv::contract::unicode
