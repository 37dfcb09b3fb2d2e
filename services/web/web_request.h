#pragma once
// A plain web request for a text answer, awaited by routines without blocking the frame loop.
// Each world has one WebRequests; its requests run in order on its HttpWorker, and the answer
// arrives through an engine Async.
#include <string>

#include "engine/async.h"
#include "engine/system.h"
#include "services/web/http_worker.h"

namespace dv::services {

struct WebResponse {
    bool ok = false;      // an answer with status 2xx arrived
    int status = 0;       // 0 when no answer came
    std::string body;
    std::string error;    // why it failed, for the log
};

// A world subsystem: `world.system<WebRequests>().get(url)`. Requests still out when the world
// ends resolve as failed.
class WebRequests : public engine::WorldSystem {
public:
    using WorldSystem::WorldSystem;
    engine::Async<WebResponse> get(const std::string& url, double timeoutSeconds = 10.0);

private:
    HttpWorker worker_;
};

}  // namespace dv::services
