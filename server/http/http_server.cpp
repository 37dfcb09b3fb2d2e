#include "server/http/http_server.h"

#include <sys/socket.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "contract/json.h"
#include "engine/log.h"

namespace dv::server::http {

// Worker threads created as connections arrive, up to a ceiling; beyond it connections wait
// in line. Every connection is one job that lasts until the connection closes, which is why the
// library's own ThreadPool will not do: its threads are fixed in number, so a few idle
// keep-alive clients would hold them all. The library takes this pool through its public
// new_task_queue, so its own accept loop (listen_after_bind) serves as it is; an accept loop of
// ours would gain nothing and could not hand its connections over, as the library's public
// interface serves only the sockets it accepted itself.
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

// Why a request that carries a body is refused before the body is read, if it is. The library
// would read a body without a length until the client closes, read (and throw away) a body over
// its limit before answering 413, and take "12abc" for 12; these answers come at once instead,
// and the connection closes, as the body stays unread.
bool refuseBody(const httplib::Request& req, httplib::Response& res, size_t maxBodyBytes) {
    if (!req.has_header("Content-Length")) {
        sendError(res, 411, "length-required", "send the body with a Content-Length");
    } else {
        const std::string length = req.get_header_value("Content-Length");
        size_t n = 0;
        auto [end, ec] = std::from_chars(length.data(), length.data() + length.size(), n);
        bool digitsOnly = !length.empty() && end == length.data() + length.size();  // ec: only out of range then
        if (!digitsOnly) sendError(res, 400, "bad-request", "bad Content-Length");
        else if (ec != std::errc{} || n > maxBodyBytes) sendError(res, 413, "too-large", "the body is larger than the server accepts");
        else return false;
    }
    res.set_header("Connection", "close");
    return true;
}
}  // namespace

HttpServer::HttpServer(HttpLimits limits) : limits_(limits), server_(std::make_unique<httplib::Server>()) {
    auto& s = *server_;
    s.new_task_queue = [this] { return new ElasticPool(limits_.minThreads, limits_.maxThreads); };
    s.set_keep_alive_timeout(limits_.keepAliveSeconds);
    s.set_keep_alive_max_count(limits_.keepAliveMaxRequests);
    s.set_read_timeout(limits_.readTimeoutSeconds, 0);
    s.set_write_timeout(limits_.writeTimeoutSeconds, 0);
    s.set_payload_max_length(limits_.maxBodyBytes);
    s.set_tcp_nodelay(true);
    // Only SO_REUSEADDR (restart over TIME_WAIT); no SO_REUSEPORT, so a taken port stays taken.
    // The library shows its listening socket here, before binding it (see bind()).
    s.set_socket_options([this](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        listeningSocket_ = sock;
    });
    s.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        bool refused = expectsBody(req.method) && refuseBody(req, res, limits_.maxBodyBytes);
        return refused ? httplib::Server::HandlerResponse::Handled : httplib::Server::HandlerResponse::Unhandled;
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
    // The library listens with a backlog of 5, fixed when Debian built it: a burst of clients
    // connecting at once (128 in bench/backend_load) then loses handshakes to one-second
    // retries. Listening again on the bound socket only raises the backlog.
    ::listen(listeningSocket_, limits_.listenBacklog);
    port_ = bound;
    return bound;
}

void HttpServer::start() {
    listenEnded_ = false;
    thread_ = std::thread([this] {
        server_->listen_after_bind();
        listenEnded_ = true;
    });
    // The library's stop() is missed until its loop runs: wait for it (or for its end, when
    // nothing was bound), so a stop() right after start() is never lost.
    while (!server_->is_running() && !listenEnded_) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void HttpServer::stop() {
    if (thread_.joinable()) {
        server_->stop();
        thread_.join();
    }
}

}  // namespace dv::server::http
