#pragma once
// cpp-httplib's server through its public interface, set up to stay fair under real clients:
// each open connection holds a worker thread, so the pool grows on demand up to a ceiling, idle
// keep-alive connections are closed after a short wait, a request that gives no length is
// answered at once (411) and one over the body limit is refused before it is read (413). Its
// listening socket refuses to share its port, so a second server on the same address fails to
// start.
#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

#include "base/expected.h"

namespace dv::server::http {

struct HttpLimits {
    size_t maxBodyBytes = 64 * 1024;
    size_t minThreads = 8;
    size_t maxThreads = 256;
    int keepAliveSeconds = 2;         // an idle keep-alive connection gives its worker back after this
    size_t keepAliveMaxRequests = 100;
    int readTimeoutSeconds = 5;       // a client that stops sending mid-request
    int writeTimeoutSeconds = 5;
    int listenBacklog = 512;
};

class HttpServer {
public:
    explicit HttpServer(HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    httplib::Server& routes();

    // Binds host:port (port 0: a free one) and answers the bound port; fails when the port is
    // taken, even by a server that allows sharing.
    dv::Expected<int, std::string> bind(const std::string& host, int port);
    // Serves on a thread of its own until stop().
    void start();
    void stop();
    int port() const { return port_; }

private:
    class ElasticPool;
    HttpLimits limits_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::atomic<bool> listenEnded_{false};
    int listeningSocket_ = -1;  // as the library showed it to set_socket_options
    int port_ = 0;
};

// Sends a JSON error body {"error": {"code": ..., "message": ...}} with the status.
void sendError(httplib::Response& res, int status, std::string_view code, std::string_view message);

}  // namespace dv::server::http
