#pragma once
// base64url without padding (RFC 4648 §5): the text form of tokens, session ids and
// credentials. Decoding is strict, so one byte string has exactly one accepted text: only the
// 64 letters of the URL-safe alphabet, no '=' padding, no white space, no length that leaves a
// lone character, and the bits past the last whole byte must be zero.
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace dv {

std::string encodeBase64Url(std::span<const unsigned char> bytes);
inline std::string encodeBase64Url(std::string_view bytes) {
    return encodeBase64Url(std::span(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size()));
}
// The bytes a text stands for, or nullopt when the text is not strict base64url.
std::optional<std::string> decodeBase64Url(std::string_view text);

}  // namespace dv
