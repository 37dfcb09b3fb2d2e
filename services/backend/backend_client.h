#pragma once
// The game's client of dashvale-server's backend: operations called by set and name, awaited by
// routines (`co_await client.call(...)`) without blocking the frame loop. Requests run in order
// on the client's own HttpWorker; the session token is created on first use and kept.
// Every failure — no answer, an error status, an unreadable answer — is one CallResult with
// ok == false.
#include <functional>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/async.h"
#include "services/web/http_worker.h"

namespace dv::services {

using Json = nlohmann::ordered_json;

struct CallResult {
    bool ok = false;
    Json result;            // the operation's answer (or the endpoint's body) when ok
    int status = 0;         // HTTP status; 0 when no answer came
    std::string errorCode;  // "no-answer", "unreadable", "stopped", "busy" or the server's error code
    std::string message;    // for the log; never holds a token or proof
};

class BackendClient {
public:
    // baseUrl: "http://HOST:PORT" of the backend.
    explicit BackendClient(std::string baseUrl, double timeoutSeconds = 10.0);
    // Requests still queued resolve as failed ("stopped"); the one in flight is cut short.
    ~BackendClient();
    // Waits up to `seconds` for the calls already sent (the last save) to be answered; false
    // when some are still under way.
    bool finishPending(double seconds) { return worker_.drain(seconds); }
    BackendClient(const BackendClient&) = delete;
    BackendClient& operator=(const BackendClient&) = delete;

    // POST /v1/call/{set}/{operation} with {"args": args}; result = the operation's answer.
    engine::Async<CallResult> call(std::string set, std::string operation, Json args = Json::object());
    // The same, carrying the sign-in proof (LoginFacet Register and Login).
    engine::Async<CallResult> callWithProof(std::string set, std::string operation, Json args, std::string proof);
    // A new session, replacing the kept one.
    engine::Async<CallResult> createSession();
    // POST /v1/tickets: result = {"ticket": the ticket text, "relay": the relay worker it names
    // ("" when the answer names none)} (needs a logged-in player).
    engine::Async<CallResult> ticket();
    // GET /v1/endpoints: result = {"relay", "chat", "time"}.
    engine::Async<CallResult> endpoints();
    // GET /time: result = the line "DD-MM-YYYY/HH:MM:SS".
    engine::Async<CallResult> time();

    bool hasSession() const;
    const std::string& baseUrl() const { return baseUrl_; }

private:
    using Exchange = HttpWorker::Exchange;
    engine::Async<CallResult> enqueue(std::function<CallResult(Exchange&)> run);
    engine::Async<CallResult> operationCall(std::string set, std::string operation, Json body);
    CallResult post(Exchange& http, const std::string& path, const Json& body, bool withSession);
    CallResult get(Exchange& http, const std::string& path, bool json);
    CallResult ensureSession(Exchange& http);
    void forgetSession();
    CallResult sessionRequest(Exchange& http);

    std::string baseUrl_;
    std::optional<HttpTarget> target_;  // none when baseUrl_ is not an http address
    mutable std::mutex mutex_;
    std::string session_;  // guarded by mutex_
    HttpWorker worker_;    // last: its jobs use the members above, so it stops first
};

}  // namespace dv::services
