#pragma once
// What a request handler sees and gives back, and the table that picks the handler: a method and
// a path pattern (a regular expression over the whole path, its groups handed to the handler).
// The HTTP host parses and writes the bytes; handlers deal only in these plain values.
#include <functional>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace dv::server::http {

struct Request {
    std::string method;  // "GET", "POST", ...
    std::string path;    // the target without its query
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    std::vector<std::string> matches;  // [0] the whole path, then the pattern's groups

    // The first value of the header (names compare without case), "" when there is none.
    std::string header(std::string_view name) const;
};

struct Response {
    int status = 200;
    std::string body;
    std::string contentType;

    void setContent(std::string text, std::string type) {
        body = std::move(text);
        contentType = std::move(type);
    }
};

using Handler = std::function<void(const Request&, Response&)>;

class Routes {
public:
    void get(const std::string& pattern, Handler handler) { add("GET", pattern, std::move(handler)); }
    void post(const std::string& pattern, Handler handler) { add("POST", pattern, std::move(handler)); }

    // The answer of the first route that takes the request (HEAD is served by GET's routes);
    // 404 when none does, 500 when the handler throws.
    Response answer(Request& request) const;

private:
    struct Route {
        std::string method;
        std::regex pattern;
        Handler handler;
    };
    void add(std::string method, const std::string& pattern, Handler handler);
    std::vector<Route> routes_;
};

// Sends a JSON error body {"error": {"code": ..., "message": ...}} with the status.
void sendError(Response& res, int status, std::string_view code, std::string_view message);

}  // namespace dv::server::http
