// UTF-8 as base reads it: what is well-formed, what one malformed sequence covers, and encoding.
#include <gtest/gtest.h>

#include "base/utf8.h"

namespace dv {
namespace {

constexpr char32_t R = kReplacementCharacter;

// Each row goes through both the validator and the decoder, so the two must agree on it. A
// malformed sequence yields one R for all the bytes it covers: E0 80 AF gives a single R. F8 is
// not taken as a lead at all, so F8 88 80 80 80 gives five, one for itself and one for each stray
// continuation.
TEST(Utf8, DecodesWellFormedTextAndReplacesEachMalformedSequenceOnce) {
    struct Case {
        const char* what;
        std::string text;
        bool valid;
        std::u32string decoded;
    };
    // A hex escape takes in every hex digit after it, so "\x80" and "b" stand as separate
    // literals; written together they would form one oversized escape. The bracket after \xC3 is
    // no hex digit and needs no split.
    const Case cases[] = {
        {"empty", "", true, U""},
        {"ascii and controls", "a\x01\x7F", true, U"a\x01\x7F"},
        {"two bytes", "\xC3\xBC", true, U"\u00FC"},
        {"three bytes", "\xE2\x80\x8B", true, U"\u200B"},
        {"four bytes", "\xF0\x9F\x98\x80", true, U"\U0001F600"},
        {"lowest two-byte", "\xC2\x80", true, U"\u0080"},
        {"highest three-byte", "\xEF\xBF\xBF", true, U"\uFFFF"},
        {"highest code point", "\xF4\x8F\xBF\xBF", true, U"\U0010FFFF"},
        {"overlong two-byte '/'", "\xC0\xAF", false, {R}},
        {"overlong three-byte '/'", "\xE0\x80\xAF", false, {R}},
        {"overlong four-byte '/'", "\xF0\x80\x80\xAF", false, {R}},
        {"overlong U+07FF", "\xE0\x9F\xBF", false, {R}},
        {"first surrogate", "\xED\xA0\x80", false, {R}},
        {"last surrogate", "\xED\xBF\xBF", false, {R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false, {R}},
        {"lead byte past F4", "\xF5\x80\x80\x80", false, {R}},  // reads as a value past U+10FFFF
        {"five-byte lead", "\xF8\x88\x80\x80\x80", false, {R, R, R, R, R}},
        {"stray continuation", "a\x80" "b", false, {U'a', R, U'b'}},
        {"truncated at the end", "a\xE2\x82", false, {U'a', R}},
        {"truncated four-byte", "\xF0\x9F\x98", false, {R}},
        {"cut by another character", "\xE2\x82" "b", false, {R, U'b'}},
        {"lone lead then text", "\xC3(", false, {R, U'('}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(isValidUtf8(c.text), c.valid) << c.what;
        EXPECT_EQ(decodeUtf8(c.text), c.decoded) << c.what;
    }
}

// The length tells a caller how far to move on. For E2 82 followed by b it is 2, so b is decoded
// next as itself, and a stray continuation still counts 1, so a loop over the text makes progress.
TEST(Utf8, AMalformedSequenceCoversItsLeadAndTheContinuationsBeforeTheFault) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t at;
        Utf8Sequence expect;
    };
    const Case cases[] = {
        {"valid", "x\xE2\x80\x8B", 1, {0x200B, 3, true}},
        {"cut short", "\xF0\x9F\x98", 0, {R, 3, false}},
        {"broken after one", "\xE2\x82" "b", 0, {R, 2, false}},
        {"overlong, whole", "\xE0\x80\xAF", 0, {R, 3, false}},
        {"stray continuation", "\x80\x80", 0, {R, 1, false}},
    };
    for (const auto& c : cases) {
        Utf8Sequence got = decodeUtf8At(c.text, c.at);
        EXPECT_EQ(got.codePoint, c.expect.codePoint) << c.what;
        EXPECT_EQ(got.length, c.expect.length) << c.what;
        EXPECT_EQ(got.valid, c.expect.valid) << c.what;
    }
}

TEST(Utf8, EncodingRoundTripsEveryLengthBoundary) {
    // The values stand in pairs at the ends of each encoded length, with 0xD7FF and 0xE000 added
    // as the neighbours of the surrogate range. A braced list is used because a leading zero would
    // end a string literal at once.
    const std::u32string text = {0x0, 0x7F, 0x80, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFF, 0x10000, 0x10FFFF};
    const std::string bytes = encodeUtf8(text);
    // Two values of one byte, two of two, four of three and two of four: 2 + 4 + 12 + 8 = 26
    // bytes.
    EXPECT_EQ(bytes.size(), 2u * 1 + 2u * 2 + 4u * 3 + 2u * 4);
    EXPECT_TRUE(isValidUtf8(bytes));
    EXPECT_EQ(decodeUtf8(bytes), text);
}

}  // namespace
}  // namespace dv
