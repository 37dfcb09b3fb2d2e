/*
 * Turns a URL into a job on the world's HttpWorker and its answer into a WebResponse; bad
 * addresses, refusals and transport errors all come back as ok == false with status 0.
 */
#include "services/web/web_request.h"

#include "base/address.h"

namespace dv::services {

engine::Async<WebResponse> WebRequests::get(const std::string& url, double timeoutSeconds) {
    auto parts = parseHttpUrl(url);
    if (!parts) return engine::Async<WebResponse>::resolved({false, 0, "", "unsupported address"});
    HttpTarget target{parts->host, parts->port, timeoutSeconds, false};
    HttpRequest request;
    request.path = parts->path;
    return worker_.submit(
        [target, request](HttpWorker::Exchange& http) {
            HttpAnswer res = http.send(target, request);
            if (res.status == 0) return WebResponse{false, 0, "", res.error};
            // Other statuses, such as 404, keep their code and body but carry the error "status
            // 404".
            bool ok = res.status >= 200 && res.status < 300;
            return WebResponse{ok, res.status, std::move(res.body), ok ? "" : "status " + std::to_string(res.status)};
        },
        [](HttpRefusal why) {
            return WebResponse{false, 0, "", describe(why)};
        });
}

}  // namespace dv::services
