// base64url: the standard's vectors, round trips, strict refusals, and the same verdict as
// libsodium's decoder (which read the tokens and session ids before) on every short text.
#include <gtest/gtest.h>
#include <sodium.h>

#include <string>

#include "base/base64url.h"

namespace dv {
namespace {

TEST(Base64Url, EncodesTheStandardVectorsWithoutPadding) {
    struct Case {
        std::string bytes;
        const char* text;
    };
    const Case cases[] = {
        {"", ""},           {"f", "Zg"},           {"fo", "Zm8"},
        {"foo", "Zm9v"},    {"foob", "Zm9vYg"},    {"fooba", "Zm9vYmE"},
        {"foobar", "Zm9vYmFy"}, {"\xFB\xFF", "-_8"},  // the two letters that differ from base64
    };
    for (const auto& c : cases) {
        EXPECT_EQ(encodeBase64Url(c.bytes), c.text) << c.text;
        EXPECT_EQ(decodeBase64Url(c.text), c.bytes) << c.text;
    }
}

TEST(Base64Url, EveryByteValueAndLengthRoundTrips) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    for (std::size_t n = 0; n <= all.size(); ++n) {
        std::string bytes = all.substr(all.size() - n);
        auto back = decodeBase64Url(encodeBase64Url(bytes));
        ASSERT_TRUE(back) << n;
        EXPECT_EQ(*back, bytes) << n;
    }
}

TEST(Base64Url, RefusesEverythingButTheOneStrictText) {
    const char* refused[] = {
        "Zg==",       // padding
        "Zm9v YmFy",  // white space
        "Zm9vYmFy\n",
        "Zm+v",       // the standard alphabet's letters
        "Zm/v",
        "Z",          // a lone character is not a byte
        "Zm9vY",
        "Zh",         // "f" with bits left over past the last byte
        "Zm9",        // "fo" likewise
        "Zm9v\xC3\xA9",
    };
    for (const char* text : refused) EXPECT_FALSE(decodeBase64Url(text)) << text;
}

std::optional<std::string> sodiumDecode(std::string_view text) {
    std::string out(text.size(), '\0');
    size_t len = 0;
    if (sodium_base642bin(reinterpret_cast<unsigned char*>(out.data()), out.size(), text.data(), text.size(),
                          nullptr, &len, nullptr, sodium_base64_VARIANT_URLSAFE_NO_PADDING) != 0)
        return std::nullopt;
    out.resize(len);
    return out;
}

TEST(Base64Url, AgreesWithLibsodiumOnEveryTextOfUpToThreeCharacters) {
    ASSERT_GE(sodium_init(), 0);
    std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    letters += "=+/ .";
    std::string text;
    auto check = [&] {
        auto ours = decodeBase64Url(text);
        auto theirs = sodiumDecode(text);
        ASSERT_EQ(ours.has_value(), theirs.has_value()) << '"' << text << '"';
        if (ours) {
            ASSERT_EQ(*ours, *theirs) << text;
        }
    };
    check();
    for (char a : letters) {
        text = {a};
        check();
        for (char b : letters) {
            text = {a, b};
            check();
            for (char c : letters) {
                text = {a, b, c};
                check();
            }
        }
    }
}

}  // namespace
}  // namespace dv
