#pragma once
// A plain web request for a text answer, awaited by routines without blocking the frame loop.
// The request runs on its own thread; the answer arrives through an engine Async.
#include <string>

#include "engine/async.h"

namespace dv::services {

struct WebResponse {
    bool ok = false;      // an answer with status 2xx arrived
    int status = 0;       // 0 when no answer came
    std::string body;
    std::string error;    // why it failed, for the log
};

struct UrlParts {
    std::string scheme;   // "http"
    std::string host;
    int port = 80;
    std::string path = "/";
};
// "http://127.0.0.1:8080/time" → parts; false for anything else (only http is spoken here).
bool parseUrl(const std::string& url, UrlParts& out);

engine::Async<WebResponse> webGet(const std::string& url, double timeoutSeconds = 10.0);

}  // namespace dv::services
