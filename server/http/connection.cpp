#include "server/http/connection.h"

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <memory>
#include <optional>

#include "server/http/length_rules.h"

namespace dv::server::http {

namespace {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace bhttp = beast::http;
using beast::error_code;
using std::chrono::seconds;

constexpr size_t kReadChunk = 4096;
constexpr size_t kDrainBytes = 64 * 1024;

// Reads requests one at a time: the next is not read before the answer to this one is written,
// so pipelined requests (already in the buffer) are answered in the order they came.
class Connection : public std::enable_shared_from_this<Connection> {
public:
    Connection(asio::ip::tcp::socket socket, ConnectionShared& shared)
        : stream_(std::move(socket)),
          shared_(shared),
          buffer_(shared.limits.maxHeadBytes + shared.limits.maxBodyBytes + 2 * kReadChunk) {
        ++shared_.open;
    }
    ~Connection() { --shared_.open; }

    void awaitRequest() {
        if (buffer_.size() > 0) return readHead();  // a pipelined request is here already
        stream_.expires_after(seconds(limits().idleSeconds));
        stream_.async_read_some(buffer_.prepare(kReadChunk), [self = shared_from_this()](error_code ec, size_t n) {
            if (ec) return;  // gone or idle too long: the connection closes with its last owner
            self->buffer_.commit(n);
            self->readHead();
        });
    }

private:
    const HttpLimits& limits() const { return shared_.limits; }

    // The deadline starts with the request's first byte and covers its head and body.
    void readHead() {
        parser_.emplace();
        parser_->header_limit(static_cast<std::uint32_t>(limits().maxHeadBytes));
        parser_->body_limit(limits().maxBodyBytes);
        stream_.expires_after(seconds(limits().requestSeconds));
        bhttp::async_read_header(stream_, buffer_, *parser_, [self = shared_from_this()](error_code ec, size_t) {
            self->onHead(ec);
        });
    }

    void onHead(error_code ec) {
        if (ec) return refuseUnreadable(ec);
        const auto& req = parser_->get();
        if (expectsBody(std::string_view(req.method_string())) && !parser_->content_length())
            return refuse(411, "length-required", "send the body with a Content-Length");
        if (beast::iequals(req[bhttp::field::expect], "100-continue") && !parser_->is_done()) return sendContinue();
        readBody();
    }

    void sendContinue() {
        continue_.emplace(bhttp::status::continue_, 11);
        bhttp::async_write(stream_, *continue_, [self = shared_from_this()](error_code ec, size_t) {
            if (!ec) self->readBody();
        });
    }

    void readBody() {
        if (parser_->is_done()) return dispatch();
        bhttp::async_read(stream_, buffer_, *parser_, [self = shared_from_this()](error_code ec, size_t) {
            if (ec) return self->refuseUnreadable(ec);
            self->dispatch();
        });
    }

    // A client that left or ran out of time gets no answer; a request the parser refused gets
    // the status that says why.
    void refuseUnreadable(error_code ec) {
        if (ec == bhttp::error::end_of_stream || ec == bhttp::error::partial_message || ec == beast::error::timeout ||
            ec == asio::error::eof || ec == asio::error::connection_reset || ec == asio::error::operation_aborted)
            return;
        if (ec == bhttp::error::body_limit) return refuse(413, "too-large", "the body is larger than the server accepts");
        if (ec == bhttp::error::header_limit)
            return refuse(431, "too-large", "the request head is larger than the server accepts");
        if (ec == bhttp::error::bad_content_length) {
            auto raw = buffer_.data();
            // The fields before the refused one are in the message already; the parser's own
            // length may not be asked for before the head is done.
            bool framedBefore = parser_->get().count(bhttp::field::content_length) > 0 || parser_->chunked();
            int status = statusForRefusedLength(std::string_view(static_cast<const char*>(raw.data()), raw.size()), framedBefore);
            if (status == 411) return refuse(411, "length-required", "send the body with a Content-Length");
            if (status == 413) return refuse(413, "too-large", "the body is larger than the server accepts");
            return refuse(400, "bad-request", "bad Content-Length");
        }
        refuse(400, "bad-request", "the request could not be read");
    }

    void refuse(int status, std::string_view code, std::string_view message) {
        Response res;
        sendError(res, status, code, message);
        write(std::move(res), false, false);
    }

    // The handler runs on the pool, as it may wait on the store; its answer comes back to this
    // connection's strand to be written.
    void dispatch() {
        auto message = parser_->release();
        Request req;
        req.method = std::string(message.method_string());
        std::string_view target = message.target();
        req.path = std::string(target.substr(0, target.find('?')));
        for (const auto& field : message) req.headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
        req.body = std::move(message.body());
        bool keepAlive = message.keep_alive() && ++served_ < limits().keepAliveMaxRequests;
        bool head = req.method == "HEAD";
        asio::post(shared_.handlers, [self = shared_from_this(), req = std::move(req), keepAlive, head]() mutable {
            Response res = self->shared_.routes.answer(req);
            asio::post(self->stream_.get_executor(), [self, res = std::move(res), keepAlive, head]() mutable {
                self->write(std::move(res), keepAlive, head);
            });
        });
    }

    void write(Response res, bool keepAlive, bool head) {
        response_.emplace();
        auto& out = *response_;
        out.version(11);
        out.result(static_cast<unsigned>(res.status));
        if (!res.contentType.empty()) out.set(bhttp::field::content_type, res.contentType);
        out.keep_alive(keepAlive);
        if (keepAlive)
            out.set(bhttp::field::keep_alive, "timeout=" + std::to_string(limits().idleSeconds) +
                                                   ", max=" + std::to_string(limits().keepAliveMaxRequests));
        out.body() = std::move(res.body);
        out.prepare_payload();
        if (head) out.body().clear();  // the length stays that of the GET's body
        stream_.expires_after(seconds(limits().writeSeconds));
        bhttp::async_write(stream_, out, [self = shared_from_this(), keepAlive](error_code ec, size_t) {
            if (ec) return;
            if (keepAlive) return self->awaitRequest();
            self->closeGently();
        });
    }

    // Closing with unread input would reset the connection and could take the answer with it
    // before the client reads it; so the sending side closes first and what the client still
    // sends is read and dropped, for a bounded time and number of bytes.
    void closeGently() {
        error_code ignored;
        stream_.socket().shutdown(asio::ip::tcp::socket::shutdown_send, ignored);
        stream_.expires_after(seconds(1));
        drain();
    }

    void drain() {
        buffer_.clear();
        stream_.async_read_some(buffer_.prepare(kReadChunk), [self = shared_from_this()](error_code ec, size_t n) {
            self->drained_ += n;
            if (!ec && self->drained_ < kDrainBytes) self->drain();
        });
    }

    beast::tcp_stream stream_;
    ConnectionShared& shared_;
    beast::flat_buffer buffer_;
    std::optional<bhttp::request_parser<bhttp::string_body>> parser_;
    std::optional<bhttp::response<bhttp::empty_body>> continue_;
    std::optional<bhttp::response<bhttp::string_body>> response_;
    size_t served_ = 0;
    size_t drained_ = 0;
};
}  // namespace

void serveConnection(asio::ip::tcp::socket socket, ConnectionShared& shared) {
    std::make_shared<Connection>(std::move(socket), shared)->awaitRequest();
}

}  // namespace dv::server::http
