/*
 * Picks a handler by trying the routes in the order they were added, and writes errors into the
 * same kind of Response that a handler fills. A pattern is compiled when its route is added, so a
 * malformed one throws there and not while serving. Answering only reads the table, so pool
 * threads can share it once the routes are in place.
 */
#include "server/http/routes.h"

#include <strings.h>

#include "contract/json.h"
#include "engine/log.h"

namespace dv::server::http {

std::string Request::header(std::string_view name) const {
    for (const auto& [n, v] : headers)
        if (n.size() == name.size() && ::strncasecmp(n.data(), name.data(), n.size()) == 0) return v;
    return {};
}

void Routes::add(std::string method, const std::string& pattern, Handler handler) {
    routes_.push_back({std::move(method), std::regex(pattern), std::move(handler)});
}

Response Routes::answer(Request& request) const {
    Response res;
    // Only the lookup uses GET; the handler still sees HEAD in request.method.
    const std::string& method = request.method == "HEAD" ? std::string("GET") : request.method;
    for (const auto& route : routes_) {
        std::smatch m;
        if (route.method != method || !std::regex_match(request.path, m, route.pattern)) continue;
        // m points into request.path, so the groups are copied out as strings.
        request.matches.assign(m.begin(), m.end());
        try {
            route.handler(request, res);
        } catch (...) {
            dv::log::error("http", "a handler failed on {} {}", request.method, request.path);
            res = Response{};
            sendError(res, 500, "internal", "the server failed to answer");
        }
        return res;
    }
    sendError(res, 404, "not-found", "no such endpoint");
    return res;
}

void sendError(Response& res, int status, std::string_view code, std::string_view message) {
    contract::Json body = contract::Json::object();
    body["error"] = contract::Json::object();
    body["error"]["code"] = code;
    body["error"]["message"] = message;
    res.status = status;
    res.setContent(body.dump(), "application/json");
}

}  // namespace dv::server::http
