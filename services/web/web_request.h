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

engine::Async<WebResponse> webGet(const std::string& url, double timeoutSeconds = 10.0);

}  // namespace dv::services
