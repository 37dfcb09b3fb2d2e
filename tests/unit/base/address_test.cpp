// Service addresses: "HOST:PORT" and http URLs under the one set of rules in base/address.h.
#include <gtest/gtest.h>

#include <optional>

#include "base/address.h"

namespace dv {
namespace {

TEST(Address, HostPortNeedsAHostAndAPortFromZeroTo65535) {
    struct Case {
        const char* text;
        std::optional<HostPort> expect;
    };
    const Case cases[] = {
        {"127.0.0.1:8080", HostPort{"127.0.0.1", 8080}},
        {"localhost:0", HostPort{"localhost", 0}},  // any free port, for binding
        {"relay.example:65535", HostPort{"relay.example", 65535}},
        {"a:b:5055", HostPort{"a:b", 5055}},         // split at the last ':'
        {"h:65536", std::nullopt},
        {":8080", std::nullopt},                     // no host
        {"nohost", std::nullopt},
        {"h:", std::nullopt},
        {"h:-1", std::nullopt},
        {"h:+1", std::nullopt},
        {"h: 80", std::nullopt},
        {"h:80x", std::nullopt},
        {"h:99999999999", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseHostPort(c.text), c.expect) << c.text;
    EXPECT_EQ(HostPort({"127.0.0.1", 5055}).text(), "127.0.0.1:5055");
}

TEST(Address, HttpUrlsNameAHostAPortToConnectToAndAPath) {
    struct Case {
        const char* url;
        std::optional<HttpUrl> expect;
    };
    const Case cases[] = {
        {"http://127.0.0.1:8080/time", HttpUrl{"127.0.0.1", 8080, "/time"}},
        {"http://example.org", HttpUrl{"example.org", 80, "/"}},
        {"http://h:81", HttpUrl{"h", 81, "/"}},
        {"http://h:81/", HttpUrl{"h", 81, "/"}},
        {"http://h/a/b?c=d:e", HttpUrl{"h", 80, "/a/b?c=d:e"}},  // a ':' in the path is the path's
        {"http://h:0/", std::nullopt},                           // nothing listens on port 0
        {"http://h:65536/", std::nullopt},
        {"http://h:/x", std::nullopt},
        {"http://:8080/", std::nullopt},
        {"http:///x", std::nullopt},
        {"http://", std::nullopt},
        {"https://h/", std::nullopt},  // only http is spoken
        {"HTTP://h/", std::nullopt},
        {"h:8080", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(parseHttpUrl(c.url), c.expect) << c.url;
}

}  // namespace
}  // namespace dv
