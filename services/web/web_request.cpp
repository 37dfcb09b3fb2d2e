#include "services/web/web_request.h"

#include <httplib.h>

#include <thread>

#include "base/address.h"

namespace dv::services {

engine::Async<WebResponse> webGet(const std::string& url, double timeoutSeconds) {
    engine::Async<WebResponse> answer;
    auto parsed = parseHttpUrl(url);
    if (!parsed) {
        answer.resolve({false, 0, "", "unsupported address"});
        return answer;
    }
    HttpUrl parts = *parsed;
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
