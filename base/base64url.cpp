/*
 * Converts between bytes and base64url text with a small bit buffer: the encoder adds eight bits
 * and takes out six, the decoder adds six and takes out eight. Both mask off the bits already
 * used, so the buffer stays small for input of any length.
 */
#include "base/base64url.h"

namespace dv {

namespace {
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

int valueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '-') return 62;
    if (c == '_') return 63;
    return -1;
}
}  // namespace

std::string encodeBase64Url(std::span<const unsigned char> bytes) {
    std::string out;
    // Four thirds of the size, rounded up: one byte needs two letters, three bytes need four.
    out.reserve((bytes.size() * 4 + 2) / 3);
    unsigned bits = 0;
    int count = 0;  // bits waiting in `bits`
    for (unsigned char b : bytes) {
        bits = (bits << 8) | b;
        count += 8;
        while (count >= 6) {
            count -= 6;
            out.push_back(kAlphabet[(bits >> count) & 0x3F]);
        }
        bits &= (1u << count) - 1;
    }
    // Left-over bits are padded with zeros on the right. The byte 0xFF gives "_", then 11 becomes
    // 110000, which is 48 or "w".
    if (count > 0) out.push_back(kAlphabet[(bits << (6 - count)) & 0x3F]);
    return out;
}

std::optional<std::string> decodeBase64Url(std::string_view text) {
    if (text.size() % 4 == 1) return std::nullopt;  // six bits cannot end a byte
    std::string out;
    out.reserve(text.size() * 3 / 4);
    unsigned bits = 0;
    int count = 0;
    for (char c : text) {
        const int v = valueOf(c);
        if (v < 0) return std::nullopt;
        bits = (bits << 6) | static_cast<unsigned>(v);
        count += 6;
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<char>((bits >> count) & 0xFF));
            bits &= (1u << count) - 1;
        }
    }
    // "_w" decodes to 0xFF with nothing left, while "_x" leaves a 1 behind and is refused.
    if (bits != 0) return std::nullopt;  // another text for the same bytes
    return out;
}

}  // namespace dv
