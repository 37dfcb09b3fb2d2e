#pragma once
// "host:port" text of a service address. An empty host means 127.0.0.1 (":0" is a free
// loopback port when binding).
#include <charconv>
#include <cstdint>
#include <string>
#include <string_view>

namespace dv::protocol {

struct HostPort {
    std::string host;
    std::uint16_t port = 0;
};

inline bool parseHostPort(std::string_view text, HostPort& out) {
    auto colon = text.rfind(':');
    if (colon == std::string_view::npos) return false;
    out.host = std::string(text.substr(0, colon));
    if (out.host.empty()) out.host = "127.0.0.1";
    std::string_view port = text.substr(colon + 1);
    unsigned value = 0;
    auto [ptr, ec] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (port.empty() || ec != std::errc{} || ptr != port.data() + port.size() || value > 65535) return false;
    out.port = static_cast<std::uint16_t>(value);
    return true;
}

}  // namespace dv::protocol
