/*
 * Maps one code point at a time to a plain lower-case Latin form through range tests and small
 * tables, with no state that changes between calls. The filter's prepare() drops invisible
 * characters, narrows, joins accents, and then classifies and lower-cases. foldLower comes last
 * and needs that lower-case input, since the switch lists its two-letter cases by their small
 * letters alone. isLetter, toLower and foldLower cover the same Latin ranges, so widening one
 * means checking the other two.
 */
#include "contract/profanity/unicode_fold.h"

#include <array>

namespace dv::contract::unicode {

bool isIgnorable(char32_t c) {
    return c == 0x00AD || c == 0x034F || c == 0x180E || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) || (c >= 0xFE00 && c <= 0xFE0F) ||
           c == 0xFEFF;
}

bool isCombiningMark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

// Returns 0 for a pair not in the table, and prepare() then drops the mark and keeps the bare
// letter. Both i and ı with a dot above give plain i, the same result toLower has for a
// precomposed İ.
char32_t compose(char32_t base, char32_t mark) {
    struct Entry {
        char32_t base, mark, composed;
    };
    // Lower-case bases; an upper-case base is composed through its lower case by the caller.
    static constexpr Entry kTable[] = {
        {U'a', 0x0300, U'à'}, {U'e', 0x0300, U'è'}, {U'i', 0x0300, U'ì'}, {U'o', 0x0300, U'ò'},
        {U'u', 0x0300, U'ù'}, {U'a', 0x0301, U'á'}, {U'e', 0x0301, U'é'}, {U'i', 0x0301, U'í'},
        {U'o', 0x0301, U'ó'}, {U'u', 0x0301, U'ú'}, {U'y', 0x0301, U'ý'}, {U'c', 0x0301, U'ć'},
        {U'n', 0x0301, U'ń'}, {U's', 0x0301, U'ś'}, {U'z', 0x0301, U'ź'}, {U'a', 0x0302, U'â'},
        {U'e', 0x0302, U'ê'}, {U'i', 0x0302, U'î'}, {U'o', 0x0302, U'ô'}, {U'u', 0x0302, U'û'},
        {U'a', 0x0303, U'ã'}, {U'n', 0x0303, U'ñ'}, {U'o', 0x0303, U'õ'}, {U'a', 0x0308, U'ä'},
        {U'e', 0x0308, U'ë'}, {U'i', 0x0308, U'ï'}, {U'o', 0x0308, U'ö'}, {U'u', 0x0308, U'ü'},
        {U'y', 0x0308, U'ÿ'}, {U'a', 0x030A, U'å'}, {U'u', 0x030A, U'ů'}, {U'g', 0x0306, U'ğ'},
        {U'a', 0x0306, U'ă'}, {U'c', 0x030C, U'č'}, {U's', 0x030C, U'š'}, {U'z', 0x030C, U'ž'},
        {U'c', 0x0327, U'ç'}, {U's', 0x0327, U'ş'}, {U't', 0x0327, U'ţ'}, {U'i', 0x0307, U'i'},
        {U'z', 0x0307, U'ż'}, {U'ı', 0x0307, U'i'},
    };
    for (const auto& e : kTable)
        if (e.base == base && e.mark == mark) return e.composed;
    return 0;
}

// Full-width forms lie at a constant distance from ASCII 0x21..0x7E: 0xFF21 becomes 0x41, 'A'.
char32_t narrow(char32_t c) {
    if (c >= 0xFF01 && c <= 0xFF5E) return c - 0xFF01 + 0x21;
    return c;
}

// Latin only: a letter of another script gives false, so the filter handles it as a symbol.
bool isLetter(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z')) return true;
    if (c >= 0xC0 && c <= 0xFF) return c != 0xD7 && c != 0xF7;
    if (c >= 0x100 && c <= 0x17F) return true;
    return c >= 0x218 && c <= 0x21B;
}

char32_t toLower(char32_t c) {
    if (c >= U'A' && c <= U'Z') return c + 32;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
    if (c == 0x130) return U'i';  // İ
    if (c == 0x178) return 0xFF;  // Ÿ
    // Capitals are even here and their small letters the next odd number, so 0x11E and 0x11F both
    // give 0x11F.
    if (c >= 0x100 && c <= 0x12F) return c | 1;
    if (c >= 0x132 && c <= 0x137) return c | 1;
    // The parity flips in this range: Ł (0x141) becomes 0x142, which stays unchanged.
    if (c >= 0x139 && c <= 0x148) return (c & 1) ? c + 1 : c;
    if (c >= 0x14A && c <= 0x177) return c | 1;
    if (c >= 0x179 && c <= 0x17E) return (c & 1) ? c + 1 : c;
    if (c == 0x218 || c == 0x21A) return c + 1;
    return c;
}

namespace {
// Accent-free letter of every code point of U+00C0..U+00FF and U+0100..U+017F, upper and lower case
// alike; '#' marks the few that fold to two letters.
constexpr std::string_view kLatin1 = "aaaaaa#ceeeeiiiidnooooo-ouuuuy##aaaaaa#ceeeeiiiidnooooo-ouuuuy#y";
constexpr std::string_view kExtendedA =
    "aaaaaaccccccccddddeeeeeeeeeegggggggghhhhiiiiiiiiii##jjkkkllllllllllnnnnnnnnnoooooo##rrrrrrssssssss"
    "ttttttuuuuuuuuuuuuwwyyyzzzzzzs";
// One character too many or too few would shift the letters after it to the wrong code points.
static_assert(kLatin1.size() == 0x40);
static_assert(kExtendedA.size() == 0x80);
}  // namespace

// The views returned point into string literals or the static kAscii, so they outlive the call.
std::u32string_view foldLower(char32_t c) {
    static const std::array<char32_t, 26> kAscii = [] {
        std::array<char32_t, 26> a{};
        for (int i = 0; i < 26; ++i) a[i] = U'a' + i;
        return a;
    }();
    auto single = [](char letter) { return std::u32string_view(&kAscii[letter - 'a'], 1); };
    switch (c) {
        case 0xDF:
            return U"ss";
        case 0xE6:
            return U"ae";
        case 0xFE:
            return U"th";
        case 0x133:
            return U"ij";
        case 0x153:
            return U"oe";
        case 0x219:
            return U"s";
        case 0x21B:
            return U"t";
        default:
            break;
    }
    // The markers must be ruled out before single(), where they would give a negative index. For
    // é, 0xE9 - 0xC0 is slot 41, which holds 'e'.
    if (c >= 0xC0 && c <= 0xFF && kLatin1[c - 0xC0] != '-' && kLatin1[c - 0xC0] != '#')
        return single(kLatin1[c - 0xC0]);
    if (c >= 0x100 && c <= 0x17F && kExtendedA[c - 0x100] != '#') return single(kExtendedA[c - 0x100]);
    return {};  // not a letter with an accent: the caller keeps the letter as it is
}

}  // namespace dv::contract::unicode
