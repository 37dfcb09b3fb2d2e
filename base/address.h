#pragma once
// Service addresses as text, with one set of rules for every program:
//   "HOST:PORT"             split at the last ':'; the host must not be empty; the port is
//                           decimal digits from 0 to 65535 (0: any free port, for binding).
//   "http://HOST[:PORT][/PATH]"  only http; the same host rule; the port from 1 to 65535 (a URL
//                           is something to connect to), 80 when left out; the path from the
//                           first '/' on, "/" when left out.
// Host names and IPv4 literals are taken as written (no brackets: nothing here needs IPv6).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dv {

struct HostPort {
    std::string host;
    std::uint16_t port = 0;
    std::string text() const { return host + ":" + std::to_string(port); }
    bool operator==(const HostPort&) const = default;
};
std::optional<HostPort> parseHostPort(std::string_view text);

struct HttpUrl {
    std::string host;
    std::uint16_t port = 80;
    std::string path = "/";
    bool operator==(const HttpUrl&) const = default;
};
std::optional<HttpUrl> parseHttpUrl(std::string_view url);

}  // namespace dv
