#include "services/web/web_request.h"

#include <httplib.h>

#include <charconv>
#include <thread>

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

engine::Async<WebResponse> webGet(const std::string& url, double timeoutSeconds) {
    engine::Async<WebResponse> answer;
    UrlParts parts;
    if (!parseUrl(url, parts)) {
        answer.resolve({false, 0, "", "unsupported address"});
        return answer;
    }
    std::thread([answer, parts, timeoutSeconds] {
        httplib::Client client(parts.host, parts.port);
        auto seconds = static_cast<time_t>(timeoutSeconds);
        client.set_connection_timeout(seconds, 0);
        client.set_read_timeout(seconds, 0);
        auto res = client.Get(parts.path.c_str());
        if (!res) {
            answer.resolve({false, 0, "", httplib::to_string(res.error())});
            return;
        }
        bool ok = res->status >= 200 && res->status < 300;
        answer.resolve({ok, res->status, res->body, ok ? "" : "status " + std::to_string(res->status)});
    }).detach();
    return answer;
}

}  // namespace dv::services
