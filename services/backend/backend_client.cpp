#include "services/backend/backend_client.h"

#include <httplib.h>

#include "base/address.h"
#include "engine/log.h"

namespace dv::services {

namespace {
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
CallResult fromResponse(const httplib::Result& res, bool json) {
    if (!res) return failure(0, "no-answer", httplib::to_string(res.error()));
    if (res->body.size() > kMaxAnswerBytes) return failure(res->status, "unreadable", "the answer is too large");
    if (!json && res->status >= 200 && res->status < 300) {
        CallResult ok;
        ok.ok = true;
        ok.status = res->status;
        ok.result = res->body;
        return ok;
    }
    Json body = Json::parse(res->body, nullptr, false);
    if (res->status < 200 || res->status >= 300) {
        std::string code = "http-" + std::to_string(res->status), message = "status " + std::to_string(res->status);
        if (body.is_object() && body.contains("error") && body["error"].is_object()) {
            const Json& e = body["error"];
            if (e.contains("code") && e["code"].is_string()) code = e["code"].get<std::string>();
            if (e.contains("message") && e["message"].is_string()) message = e["message"].get<std::string>();
        }
        return failure(res->status, code, message);
    }
    if (body.is_discarded() || !body.is_object()) return failure(res->status, "unreadable", "the answer is not a JSON object");
    CallResult ok;
    ok.ok = true;
    ok.status = res->status;
    ok.result = std::move(body);
    return ok;
}
}  // namespace

struct BackendClient::Http {
    httplib::Client client;
    Http(const HttpUrl& url, double timeout) : client(url.host, url.port) {
        auto seconds = static_cast<time_t>(timeout);
        auto micros = static_cast<time_t>((timeout - static_cast<double>(seconds)) * 1e6);
        client.set_connection_timeout(seconds, micros);
        client.set_read_timeout(seconds, micros);
        client.set_write_timeout(seconds, micros);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);  // header and body go out at once, not 40 ms apart
    }
};

BackendClient::BackendClient(std::string baseUrl, double timeoutSeconds) : baseUrl_(std::move(baseUrl)), timeout_(timeoutSeconds) {
    if (auto url = parseHttpUrl(baseUrl_ + "/")) http_ = std::make_unique<Http>(*url, timeout_);
    else dv::log::error("backend", "not an http address: {}", baseUrl_);
    worker_ = std::thread([this] { work(); });
}

BackendClient::~BackendClient() {
    std::deque<Job> left;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        left.swap(jobs_);
    }
    cond_.notify_all();
    for (auto& job : left) job.answer.resolve(failure(0, "stopped", "the backend client was closed"));
    if (worker_.joinable()) worker_.join();
}

bool BackendClient::hasSession() const {
    std::lock_guard lock(mutex_);
    return !session_.empty();
}

engine::Async<CallResult> BackendClient::enqueue(std::function<CallResult()> run) {
    engine::Async<CallResult> answer;
    {
        std::lock_guard lock(mutex_);
        if (stopping_) {
            answer.resolve(failure(0, "stopped", "the backend client was closed"));
            return answer;
        }
        jobs_.push_back(Job{std::move(run), answer});
    }
    cond_.notify_one();
    return answer;
}

void BackendClient::work() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            cond_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job.answer.resolve(http_ ? job.run() : failure(0, "no-answer", "the backend address is not usable"));
    }
}

CallResult BackendClient::post(const std::string& path, const Json& body, bool withSession) {
    httplib::Headers headers;
    if (withSession) {
        std::lock_guard lock(mutex_);
        headers.emplace("Authorization", "Bearer " + session_);
    }
    return fromResponse(http_->client.Post(path.c_str(), headers, body.dump(), "application/json"), true);
}

CallResult BackendClient::get(const std::string& path, bool json) { return fromResponse(http_->client.Get(path.c_str()), json); }

CallResult BackendClient::sessionRequest() {
    CallResult r = post("/v1/sessions", Json::object(), false);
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

CallResult BackendClient::ensureSession() {
    if (hasSession()) return CallResult{true, Json(), 0, "", ""};
    return sessionRequest();
}

engine::Async<CallResult> BackendClient::createSession() {
    return enqueue([this] { return sessionRequest(); });
}

engine::Async<CallResult> BackendClient::call(std::string set, std::string operation, Json args) {
    return operationCall(std::move(set), std::move(operation), Json{{"args", std::move(args)}});
}

engine::Async<CallResult> BackendClient::callWithProof(std::string set, std::string operation, Json args, std::string proof) {
    return operationCall(std::move(set), std::move(operation), Json{{"args", std::move(args)}, {"proof", std::move(proof)}});
}

engine::Async<CallResult> BackendClient::operationCall(std::string set, std::string operation, Json body) {
    return enqueue([this, set = std::move(set), operation = std::move(operation), body = std::move(body)] {
        if (CallResult s = ensureSession(); !s.ok) return s;
        CallResult r = post("/v1/call/" + set + "/" + operation, body, true);
        if (r.ok && !r.result.contains("result")) r = failure(r.status, "unreadable", "the answer has no result");
        if (r.status == 401) forgetSession();  // the server no longer knows it: the next call starts anew
        if (r.ok) r.result = Json(r.result["result"]);
        else dv::log::warning("backend", "{}/{} failed: {} {}", set, operation, r.errorCode, r.message);
        return r;
    });
}

engine::Async<CallResult> BackendClient::ticket() {
    return enqueue([this] {
        if (CallResult s = ensureSession(); !s.ok) return s;
        CallResult r = post("/v1/tickets", Json::object(), true);
        if (r.ok) {
            if (!r.result.contains("ticket") || !r.result["ticket"].is_string())
                return failure(r.status, "unreadable", "the answer has no ticket");
            r.result = Json(r.result["ticket"]);
        }
        return r;
    });
}

engine::Async<CallResult> BackendClient::endpoints() {
    return enqueue([this] { return get("/v1/endpoints", true); });
}

engine::Async<CallResult> BackendClient::time() {
    return enqueue([this] { return get("/time", false); });
}

}  // namespace dv::services
