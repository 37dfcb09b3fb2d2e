#pragma once
// One client connection of the HTTP host (internal to server/http).
#include <atomic>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/thread_pool.hpp>

#include "server/http/http_server.h"

namespace dv::server::http {

// What every connection of one host shares; it outlives them all.
struct ConnectionShared {
    const HttpLimits& limits;
    const Routes& routes;
    boost::asio::thread_pool& handlers;
    std::atomic<size_t>& open;  // connections alive now
};

// Serves the socket until the client leaves, a deadline passes or a request is refused. The
// socket's executor must be a strand of its own: the connection's steps run there one at a time.
void serveConnection(boost::asio::ip::tcp::socket socket, ConnectionShared& shared);

}  // namespace dv::server::http
