/*
 * Splits service addresses using views into the caller's text and copies out only the parts it
 * keeps. The URL reader strips the scheme and path, then hands an authority containing a colon to
 * the host and port reader, so both forms share one port check.
 */
#include "base/address.h"

#include <charconv>

namespace dv {

namespace {
std::optional<std::uint16_t> parsePort(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    unsigned value = 0;
    auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // from_chars stops at the first character that is not a digit, so "80a" leaves end short of
    // the text and is refused. Overflow of unsigned shows up in ec, while 65536 parses but exceeds
    // a port.
    if (ec != std::errc{} || end != digits.data() + digits.size() || value > 65535) return std::nullopt;
    return static_cast<std::uint16_t>(value);
}
}  // namespace

std::optional<HostPort> parseHostPort(std::string_view text) {
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos || colon == 0) return std::nullopt;
    auto port = parsePort(text.substr(colon + 1));
    if (!port) return std::nullopt;
    return HostPort{std::string(text.substr(0, colon)), *port};
}

std::optional<HttpUrl> parseHttpUrl(std::string_view url) {
    constexpr std::string_view kScheme = "http://";
    if (!url.starts_with(kScheme)) return std::nullopt;
    url.remove_prefix(kScheme.size());
    auto slash = url.find('/');
    // With no slash the count is npos, which takes the whole rest.
    std::string_view authority = url.substr(0, slash);
    HttpUrl out;
    if (slash != std::string_view::npos) out.path = std::string(url.substr(slash));
    if (authority.find(':') == std::string_view::npos) {
        if (authority.empty()) return std::nullopt;
        out.host = std::string(authority);
        return out;
    }
    auto hostPort = parseHostPort(authority);
    if (!hostPort || hostPort->port == 0) return std::nullopt;
    out.host = std::move(hostPort->host);
    out.port = hostPort->port;
    return out;
}

}  // namespace dv
