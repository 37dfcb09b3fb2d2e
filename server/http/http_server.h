#pragma once
// The backend's HTTP/1.1 host, event-driven (Boost.Beast over Boost.Asio): a few threads hold
// every connection, however slow or idle, and a separate pool runs the handlers, which may wait
// on the store. Each request has one deadline for its head and body together; the parser is
// strict (a Content-Length that is malformed, repeated with another value or sent beside a
// Transfer-Encoding is refused with 400 and the connection closed); a request that gives no
// length is answered at once (411) and one over the body limit is refused before it is read
// (413); pipelined requests are answered in the order they came. Its listening socket refuses to
// share its port, so a second server on the same address fails to start.
#include <memory>
#include <string>

#include "base/expected.h"
#include "server/http/routes.h"

namespace dv::server::http {

struct HttpLimits {
    size_t maxBodyBytes = 64 * 1024;
    size_t maxHeadBytes = 16 * 1024;
    size_t ioThreads = 2;            // threads that hold the connections
    size_t handlerThreads = 32;      // threads that run handlers (the store's work)
    size_t maxConnections = 10000;   // beyond it a new connection is closed at once
    int idleSeconds = 2;             // a connection that sends nothing for this long is closed
    int requestSeconds = 10;         // from a request's first byte to its last
    int writeSeconds = 5;            // for the answer to be taken
    size_t keepAliveMaxRequests = 100;
    int listenBacklog = 512;
};

class HttpServer {
public:
    explicit HttpServer(HttpLimits limits = {});
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    Routes& routes() { return routes_; }

    // Binds host:port (port 0: a free one) and answers the bound port; fails when the port is
    // taken, even by a server that allows sharing.
    dv::Expected<int, std::string> bind(const std::string& host, int port);
    // Serves on threads of its own until stop().
    void start();
    void stop();
    int port() const { return port_; }

private:
    struct Host;
    HttpLimits limits_;
    Routes routes_;
    std::unique_ptr<Host> host_;
    int port_ = 0;
};

}  // namespace dv::server::http
