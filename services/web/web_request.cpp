#include "services/web/web_request.h"

#include <charconv>

namespace dv::services {

bool parseUrl(const std::string& url, UrlParts& out) {
    constexpr std::string_view kHttp = "http://";
    if (url.rfind(kHttp, 0) != 0) return false;
    std::string_view rest(url);
    rest.remove_prefix(kHttp.size());
    auto slash = rest.find('/');
    std::string_view hostPort = rest.substr(0, slash);
    out.scheme = "http";
    out.path = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    auto colon = hostPort.rfind(':');
    if (colon == std::string_view::npos) {
        out.host = std::string(hostPort);
        out.port = 80;
    } else {
        out.host = std::string(hostPort.substr(0, colon));
        auto portText = hostPort.substr(colon + 1);
        int port = 0;
        auto [ptr, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
        if (ec != std::errc{} || ptr != portText.data() + portText.size() || port <= 0 || port > 65535) return false;
        out.port = port;
    }
    return !out.host.empty();
}

engine::Async<WebResponse> WebRequests::get(const std::string& url, double timeoutSeconds) {
    UrlParts parts;
    if (!parseUrl(url, parts)) return engine::Async<WebResponse>::resolved({false, 0, "", "unsupported address"});
    HttpTarget target{parts.host, parts.port, timeoutSeconds, false};
    HttpRequest request;
    request.path = parts.path;
    return worker_.submit(
        [target, request](HttpWorker::Exchange& http) {
            HttpAnswer res = http.send(target, request);
            if (res.status == 0) return WebResponse{false, 0, "", res.error};
            bool ok = res.status >= 200 && res.status < 300;
            return WebResponse{ok, res.status, std::move(res.body), ok ? "" : "status " + std::to_string(res.status)};
        },
        [](HttpRefusal why) {
            return WebResponse{false, 0, "", describe(why)};
        });
}

}  // namespace dv::services
