/*
 * Turns backend calls into jobs for one HTTP worker and every outcome into a CallResult. Public
 * methods queue a lambda through enqueue(); on the worker it makes sure of a session where one is
 * needed, sends through post() or get(), and reshapes the answer. The session token is shared
 * between the worker and callers' threads, so each access takes mutex_.
 */
#include "services/backend/backend_client.h"

#include "base/address.h"
#include "engine/log.h"

namespace dv::services {

namespace {
// 1 << 20 is 1,048,576 bytes; an answer of exactly that size still passes.
constexpr size_t kMaxAnswerBytes = 1 << 20;

CallResult failure(int status, std::string code, std::string message) {
    CallResult r;
    r.status = status;
    r.errorCode = std::move(code);
    r.message = std::move(message);
    return r;
}

// An HTTP answer as a CallResult: 2xx with a JSON body is ok; anything else fails with the
// server's error code when it sent one.
CallResult fromAnswer(HttpAnswer res, bool json) {
    if (res.status == 0) return failure(0, "no-answer", res.error);
    if (res.body.size() > kMaxAnswerBytes) return failure(res.status, "unreadable", "the answer is too large");
    // A plain-text answer becomes a JSON string unparsed; a failed one goes on below, since its
    // error body may still be JSON.
    if (!json && res.status >= 200 && res.status < 300) {
        CallResult ok;
        ok.ok = true;
        ok.status = res.status;
        ok.result = std::move(res.body);
        return ok;
    }
    // With exceptions off, bad JSON gives a discarded value, which is not an object. A 502 with an
    // HTML body therefore ends as "http-502" with the message "status 502".
    Json body = Json::parse(res.body, nullptr, false);
    if (res.status < 200 || res.status >= 300) {
        std::string code = "http-" + std::to_string(res.status), message = "status " + std::to_string(res.status);
        if (body.is_object() && body.contains("error") && body["error"].is_object()) {
            const Json& e = body["error"];
            if (e.contains("code") && e["code"].is_string()) code = e["code"].get<std::string>();
            if (e.contains("message") && e["message"].is_string()) message = e["message"].get<std::string>();
        }
        return failure(res.status, code, message);
    }
    if (body.is_discarded() || !body.is_object()) return failure(res.status, "unreadable", "the answer is not a JSON object");
    CallResult ok;
    ok.ok = true;
    ok.status = res.status;
    ok.result = std::move(body);
    return ok;
}
}  // namespace

BackendClient::BackendClient(std::string baseUrl, double timeoutSeconds) : baseUrl_(std::move(baseUrl)) {
    // The slash gives the parser a path to read. When parsing fails target_ stays empty, and each
    // later call fails in enqueue() without touching the network.
    if (auto parts = parseHttpUrl(baseUrl_ + "/")) target_ = HttpTarget{parts->host, parts->port, timeoutSeconds, true};
    else dv::log::error("backend", "not an http address: {}", baseUrl_);
}

BackendClient::~BackendClient() = default;

bool BackendClient::hasSession() const {
    std::lock_guard lock(mutex_);
    return !session_.empty();
}

engine::Async<CallResult> BackendClient::enqueue(std::function<CallResult(Exchange&)> run) {
    // The first lambda runs on the worker; the second makes the result for a job the worker
    // refuses, so the awaiting routine gets an answer either way.
    return worker_.submit(
        [this, run = std::move(run)](Exchange& http) {
            return target_ ? run(http) : failure(0, "no-answer", "the backend address is not usable");
        },
        [](HttpRefusal why) {
            return failure(0, why == HttpRefusal::Busy ? "busy" : "stopped", describe(why));
        });
}

CallResult BackendClient::post(Exchange& http, const std::string& path, const Json& body, bool withSession) {
    HttpRequest request{"POST", path, body.dump(), "application/json", {}};
    if (withSession) {
        // The lock covers only copying the token and ends before send(), so hasSession() on
        // another thread never waits for the network.
        std::lock_guard lock(mutex_);
        request.headers.emplace_back("Authorization", "Bearer " + session_);
    }
    return fromAnswer(http.send(*target_, request), true);
}

CallResult BackendClient::get(Exchange& http, const std::string& path, bool json) {
    return fromAnswer(http.send(*target_, HttpRequest{"GET", path, "", "", {}}), json);
}

CallResult BackendClient::sessionRequest(Exchange& http) {
    // Sent without the old token. session_ is overwritten only after the answer has been checked,
    // so a failed attempt leaves the kept session as it was.
    CallResult r = post(http, "/v1/sessions", Json::object(), false);
    if (!r.ok) return r;
    if (!r.result.contains("session") || !r.result["session"].is_string())
        return failure(r.status, "unreadable", "the answer has no session");
    std::lock_guard lock(mutex_);
    session_ = r.result["session"].get<std::string>();
    r.result = Json::object();  // the token stays inside the client
    return r;
}

void BackendClient::forgetSession() {
    std::lock_guard lock(mutex_);
    session_.clear();
}

CallResult BackendClient::ensureSession(Exchange& http) {
    // Status 0 here means that no request was needed; the callers look only at ok.
    if (hasSession()) return CallResult{true, Json(), 0, "", ""};
    return sessionRequest(http);
}

engine::Async<CallResult> BackendClient::createSession() {
    return enqueue([this](Exchange& http) { return sessionRequest(http); });
}

engine::Async<CallResult> BackendClient::call(std::string set, std::string operation, Json args) {
    return operationCall(std::move(set), std::move(operation), Json{{"args", std::move(args)}});
}

engine::Async<CallResult> BackendClient::callWithProof(std::string set, std::string operation, Json args, std::string proof) {
    return operationCall(std::move(set), std::move(operation), Json{{"args", std::move(args)}, {"proof", std::move(proof)}});
}

engine::Async<CallResult> BackendClient::operationCall(std::string set, std::string operation, Json body) {
    return enqueue([this, set = std::move(set), operation = std::move(operation), body = std::move(body)](Exchange& http) {
        // Runs inside the job, so calls queued together before any session exists create just one:
        // the first job stores the token and the next finds it. If creation fails, the operation
        // is not sent and the session's error is returned.
        if (CallResult s = ensureSession(http); !s.ok) return s;
        CallResult r = post(http, "/v1/call/" + set + "/" + operation, body, true);
        // Must come before the unwrapping below, which relies on "result" being present. A
        // "result" that is null still counts as an answer.
        if (r.ok && !r.result.contains("result")) r = failure(r.status, "unreadable", "the answer has no result");
        // This call still fails with the 401 and is not sent again; only the token is dropped, so
        // that ensureSession() asks for a new one next time.
        if (r.status == 401) forgetSession();  // the server no longer knows it: the next call starts anew
        // Copies the inner value out before the object that holds it is replaced.
        if (r.ok) r.result = Json(r.result["result"]);
        else dv::log::warning("backend", "{}/{} failed: {} {}", set, operation, r.errorCode, r.message);
        return r;
    });
}

engine::Async<CallResult> BackendClient::ticket() {
    return enqueue([this](Exchange& http) {
        if (CallResult s = ensureSession(http); !s.ok) return s;
        CallResult r = post(http, "/v1/tickets", Json::object(), true);
        if (r.status == 401) forgetSession();  // as for operations: the next call starts anew
        if (r.ok) {
            // A success status is not enough: without a text ticket the call fails, so callers can
            // read "ticket" as a string whenever ok is true.
            if (!r.result.contains("ticket") || !r.result["ticket"].is_string())
                return failure(r.status, "unreadable", "the answer has no ticket");
            // The conditional yields a copy, so relay stays valid while r.result is replaced
            // below. A missing relay, or one that is not text such as 7, becomes "".
            const Json& relay = r.result.contains("relay") ? r.result["relay"] : Json();
            r.result = Json{{"ticket", r.result["ticket"]}, {"relay", relay.is_string() ? relay : Json("")}};
        }
        return r;
    });
}

engine::Async<CallResult> BackendClient::endpoints() {
    // Needs no session, so it works before one exists and creates none. The JSON object is passed
    // on as received, without checking its fields.
    return enqueue([this](Exchange& http) { return get(http, "/v1/endpoints", true); });
}

engine::Async<CallResult> BackendClient::time() {
    // The answer is a bare line of text, which the JSON path would reject as unreadable.
    return enqueue([this](Exchange& http) { return get(http, "/time", false); });
}

}  // namespace dv::services
