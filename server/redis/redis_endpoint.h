#pragma once
// Where a shared Redis is: the --directory setting, redis://HOST:PORT or
// redis://:PASSWORD@HOST:PORT. The password travels only in the AUTH command, never in a log.
#include <string>

#include "base/expected.h"

namespace dv::server::redis {

struct RedisEndpoint {
    std::string host;
    int port = 6379;
    std::string password;  // "" none
    std::string where() const { return host + ":" + std::to_string(port); }  // for logs: no password
};

dv::Expected<RedisEndpoint, std::string> parseRedisUrl(const std::string& url);

}  // namespace dv::server::redis
