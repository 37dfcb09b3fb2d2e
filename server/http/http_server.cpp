#include "server/http/http_server.h"

#include <sys/socket.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "contract/json.h"
#include "engine/log.h"

namespace dv::server::http {

// Exposes the listening socket so the backlog can be raised past the library's built-in 5.
class HttpServer::Server : public httplib::Server {
public:
    int listeningSocket() const { return static_cast<int>(svr_sock_.load()); }
};

// Worker threads created as connections arrive, up to a ceiling; beyond it connections wait
// in line. Every connection is one job that lasts until the connection closes.
class HttpServer::ElasticPool : public httplib::TaskQueue {
public:
    ElasticPool(size_t minThreads, size_t maxThreads) : max_(maxThreads) {
        std::lock_guard lock(mutex_);
        for (size_t i = 0; i < minThreads; ++i) spawn();
    }
    void enqueue(std::function<void()> fn) override {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(fn));
        if (idle_ < jobs_.size() && threads_.size() < max_) spawn();
        cond_.notify_one();
    }
    void shutdown() override {
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            threads.swap(threads_);
        }
        cond_.notify_all();
        for (auto& t : threads) t.join();
    }
    size_t threads() {
        std::lock_guard lock(mutex_);
        return threads_.size();
    }

private:
    void spawn() {
        threads_.emplace_back([this] { work(); });
    }
    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            ++idle_;
            cond_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (jobs_.empty()) return;  // stopping and nothing left
            auto fn = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            fn();
            lock.lock();
        }
    }

    size_t max_;
    std::mutex mutex_;
    std::condition_variable cond_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

void sendError(httplib::Response& res, int status, std::string_view code, std::string_view message) {
    contract::Json body = contract::Json::object();
    body["error"] = contract::Json::object();
    body["error"]["code"] = code;
    body["error"]["message"] = message;
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

namespace {
bool expectsBody(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}
}  // namespace

HttpServer::HttpServer(HttpLimits limits) : limits_(limits), server_(std::make_unique<Server>()) {
    auto& s = *server_;
    s.new_task_queue = [this] {
        auto* pool = new ElasticPool(limits_.minThreads, limits_.maxThreads);
        pool_ = pool;
        return pool;
    };
    s.set_keep_alive_timeout(limits_.keepAliveSeconds);
    s.set_keep_alive_max_count(limits_.keepAliveMaxRequests);
    s.set_read_timeout(limits_.readTimeoutSeconds, 0);
    s.set_write_timeout(limits_.writeTimeoutSeconds, 0);
    s.set_payload_max_length(limits_.maxBodyBytes);
    s.set_tcp_nodelay(true);
    // Only SO_REUSEADDR (restart over TIME_WAIT); no SO_REUSEPORT, so a taken port stays taken.
    s.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    // Refuse before the body is read: no length (the library would read until the client
    // closes), or more than the limit. The connection closes, as the body stays unread.
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        if (!expectsBody(req.method)) return httplib::Server::HandlerResponse::Unhandled;
        if (!req.has_header("Content-Length")) {
            res.set_header("Connection", "close");
            sendError(res, 411, "length-required", "send the body with a Content-Length");
            return httplib::Server::HandlerResponse::Handled;
        }
        const std::string length = req.get_header_value("Content-Length");
        size_t n = 0;
        bool valid = !length.empty() && length.size() <= 20;
        for (char c : length) {
            if (c < '0' || c > '9') valid = false;
            else if (valid) n = n * 10 + static_cast<size_t>(c - '0');
        }
        if (!valid || length.size() > 9 || n > limits_.maxBodyBytes) {
            res.set_header("Connection", "close");
            sendError(res, valid ? 413 : 400, valid ? "too-large" : "bad-request",
                      valid ? "the body is larger than the server accepts" : "bad Content-Length");
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        if (res.status == 404) sendError(res, 404, "not-found", "no such endpoint");
        else if (res.status == 413) sendError(res, 413, "too-large", "the body is larger than the server accepts");
        else if (res.status == 405) sendError(res, 405, "method-not-allowed", "this endpoint takes another method");
        else sendError(res, res.status, "http-error", "the request could not be served");
    });
    s.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr) {
        dv::log::error("http", "a handler failed on {} {}", req.method, req.path);
        sendError(res, 500, "internal", "the server failed to answer");
    });
}

HttpServer::~HttpServer() { stop(); }

httplib::Server& HttpServer::routes() { return *server_; }

dv::Expected<int, std::string> HttpServer::bind(const std::string& host, int port) {
    int bound = port == 0 ? server_->bind_to_any_port(host) : (server_->bind_to_port(host, port) ? port : -1);
    if (bound <= 0) return dv::unexpected("cannot listen on " + host + ":" + std::to_string(port) + " (taken or not local)");
    ::listen(server_->listeningSocket(), limits_.listenBacklog);
    port_ = bound;
    return bound;
}

void HttpServer::start() {
    thread_ = std::thread([this] { server_->listen_after_bind(); });
}

void HttpServer::stop() {
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

size_t HttpServer::workerThreads() const {
    auto* pool = pool_.load();
    return pool ? pool->threads() : 0;
}

}  // namespace dv::server::http
