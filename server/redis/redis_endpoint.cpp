/*
 * Turns the --directory setting into a host, a port and an optional password, or into the same
 * usage message for each malformed form.
 */
#include "server/redis/redis_endpoint.h"

#include "base/address.h"

namespace dv::server::redis {

dv::Expected<RedisEndpoint, std::string> parseRedisUrl(const std::string& url) {
    const std::string scheme = "redis://";
    const std::string usage = "--directory wants redis://HOST:PORT or redis://:PASSWORD@HOST:PORT";
    if (url.rfind(scheme, 0) != 0) return dv::unexpected(usage);
    std::string rest = url.substr(scheme.size());
    RedisEndpoint endpoint;
    // The last '@' splits, so a password may hold one itself: ":a@b@h:1" gives the password "a@b"
    // and leaves "h:1".
    if (auto at = rest.rfind('@'); at != std::string::npos) {
        std::string auth = rest.substr(0, at);
        if (auth.size() < 2 || auth[0] != ':') return dv::unexpected(usage);
        endpoint.password = auth.substr(1);
        rest = rest.substr(at + 1);
    }
    auto hp = parseHostPort(rest);
    if (!hp || hp->port == 0) return dv::unexpected(usage);
    endpoint.host = hp->host;
    endpoint.port = hp->port;
    return endpoint;
}

}  // namespace dv::server::redis
