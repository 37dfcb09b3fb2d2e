#include "server/http/http_server.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/thread_pool.hpp>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "server/http/connection.h"

namespace dv::server::http {

namespace asio = boost::asio;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Member order is teardown order in reverse: queued handlers (the pool's, then the io
// context's) may still own connections, which count themselves in `open` as they go.
struct HttpServer::Host {
    Host(const HttpLimits& limits, const Routes& routes)
        : limits(limits),
          io(static_cast<int>(limits.ioThreads)),
          handlers(limits.handlerThreads),
          shared{limits, routes, handlers, open},
          acceptor(io),
          retry(io) {}

    void accept() {
        acceptor.async_accept(asio::make_strand(io), [this](error_code ec, tcp::socket socket) {
            if (ec == asio::error::operation_aborted) return;
            if (ec) {
                // Out of descriptors, most likely: try again shortly rather than spin.
                dv::log::warning("http", "accept failed: {}", ec.message());
                retry.expires_after(std::chrono::milliseconds(50));
                retry.async_wait([this](error_code e) {
                    if (!e) accept();
                });
                return;
            }
            if (open.load() >= limits.maxConnections) {
                socket.close(ec);
            } else {
                socket.set_option(tcp::no_delay(true), ec);
                serveConnection(std::move(socket), shared);
            }
            accept();
        });
    }

    const HttpLimits& limits;
    std::atomic<size_t> open{0};
    asio::io_context io;
    asio::thread_pool handlers;
    ConnectionShared shared;
    tcp::acceptor acceptor;
    asio::steady_timer retry;
    std::vector<std::thread> threads;
};

HttpServer::HttpServer(HttpLimits limits) : limits_(limits), host_(std::make_unique<Host>(limits_, routes_)) {}

HttpServer::~HttpServer() { stop(); }

dv::Expected<int, std::string> HttpServer::bind(const std::string& host, int port) {
    auto fail = [&] { return dv::unexpected("cannot listen on " + host + ":" + std::to_string(port) + " (taken or not local)"); };
    error_code ec;
    tcp::endpoint endpoint(asio::ip::make_address(host, ec), static_cast<unsigned short>(port));
    if (ec) {
        tcp::resolver resolver(host_->io);
        auto found = resolver.resolve(host, std::to_string(port), ec);
        if (ec || found.empty()) return fail();
        endpoint = found.begin()->endpoint();
    }
    auto& acceptor = host_->acceptor;
    // Only SO_REUSEADDR (restart over TIME_WAIT); no SO_REUSEPORT, so a taken port stays taken.
    acceptor.open(endpoint.protocol(), ec);
    if (!ec) acceptor.set_option(tcp::acceptor::reuse_address(true), ec);
    if (!ec) acceptor.bind(endpoint, ec);
    if (!ec) acceptor.listen(limits_.listenBacklog, ec);
    if (ec) {
        acceptor.close(ec);
        return fail();
    }
    port_ = acceptor.local_endpoint().port();
    return port_;
}

void HttpServer::start() {
    if (!host_->threads.empty() || !host_->acceptor.is_open()) return;
    host_->accept();
    for (size_t i = 0; i < limits_.ioThreads; ++i) host_->threads.emplace_back([this] { host_->io.run(); });
}

void HttpServer::stop() {
    if (host_->threads.empty()) return;
    host_->io.stop();  // connections stop where they are; no new request reaches the pool
    for (auto& t : host_->threads) t.join();
    host_->threads.clear();
    error_code ignored;
    host_->acceptor.close(ignored);
    host_->handlers.join();  // handlers under way finish; their answers go unwritten
}

}  // namespace dv::server::http
