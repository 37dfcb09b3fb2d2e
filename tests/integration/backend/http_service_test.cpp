// The HTTP service itself: its plain endpoints, its answers to bad requests, its fairness to
// many connections, and its refusal to start beside another server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>
#include <regex>
#include <thread>

#include "dv/version.h"
#include "integration/backend/http_client.h"
#include "integration/backend/server_process.h"
#include "unit/facets/store_fixture.h"

namespace dv::testing {
namespace {

using Clock = std::chrono::steady_clock;

// A raw TCP connection for requests no well-behaved client sends.
class RawConnection {
public:
    // A constructor can't use ASSERT, so the outcome of connect is kept for connected(). The
    // kernel completes the handshake for a listening socket, so a true result does not show that
    // the server has accepted the connection or read from it.
    explicit RawConnection(int port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(static_cast<uint16_t>(port));
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected_ = ::connect(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        // The limit holds for each single recv, not for a whole answer: a server that keeps
        // sending within 5 s of the last piece keeps untilClosed() reading.
        timeval tv{5, 0};
        ::setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    }
    ~RawConnection() { ::close(fd_); }
    bool connected() const { return connected_; }
    // MSG_NOSIGNAL matters where the server may already have closed: without it, such a write
    // would raise SIGPIPE and end the whole test program. The result is dropped, so a test learns
    // of a lost connection only by reading.
    void send(const std::string& text) { [[maybe_unused]] auto n = ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL); }
    // The status line's code of the first answer, 0 if none came within 5 s.
    int status() {
        // Whatever arrived behind the first line is thrown away with this buffer, so a second call
        // would not start at the next answer. Use untilClosed() with statusesIn() when several
        // answers are expected.
        std::string got;
        char buf[512];
        while (got.find("\r\n") == std::string::npos) {
            // The status line may come in pieces, so reading goes on until its CRLF. A close (0)
            // and a timeout or reset (-1) both end as status 0.
            ssize_t n = ::recv(fd_, buf, sizeof buf, 0);
            if (n <= 0) return 0;
            got.append(buf, static_cast<size_t>(n));
        }
        // "HTTP/1.1 " is 9 characters long, so "HTTP/1.1 413 ..." gives "413" and then 413.
        return std::stoi(got.substr(9, 3));
    }
    // Everything the server sends until it closes the connection (or 5 s pass).
    std::string untilClosed() {
        std::string got;
        char buf[4096];
        // The loop ends alike on a close, a reset and a timeout, and returns what had come by
        // then. The text alone therefore does not show that the server closed the connection.
        for (ssize_t n; (n = ::recv(fd_, buf, sizeof buf, 0)) > 0;) got.append(buf, static_cast<size_t>(n));
        return got;
    }
    // Whether the server has closed the connection: a read ends at once, with nothing.
    bool closedByServer() {
        char c;
        // MSG_DONTWAIT keeps this from waiting out the receive timeout. An orderly close reads as
        // 0; ECONNRESET is what a close looks like when bytes were sent to a socket the server had
        // already given up. An open connection with nothing to read gives EAGAIN and counts as
        // open.
        return ::recv(fd_, &c, 1, MSG_DONTWAIT) == 0 || errno == ECONNRESET;
    }

private:
    int fd_ = -1;
    bool connected_ = false;
};

class HttpServiceTest : public ::testing::Test {
protected:
    // A test that runs two servers at once must give the second another `dataDir`, since a server
    // refuses a data dir that another one holds. The result can be null, so each test asserts it
    // before use.
    std::unique_ptr<ServerProcess> start(std::vector<std::string> extra = {}, const std::string& dataDir = "data") {
        std::vector<std::string> args = {"--data-dir", (dir_.path() / dataDir).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        return ServerProcess::start(args, dir_.path());
    }
    // Belongs to the fixture, so it outlives the servers, which are locals of the test bodies and
    // are gone before the folder is.
    TemporaryDirectory dir_;
};

TEST_F(HttpServiceTest, TimeHealthAndEndpoints) {
    auto server = start({"--relay", "127.0.0.1:5055", "--chat", "127.0.0.1:5056"});
    ASSERT_TRUE(server);
    BackendHttp http(server->port());
    Reply time = http.get("/time");
    EXPECT_EQ(time.status, 200);
    EXPECT_TRUE(std::regex_match(time.text, std::regex(R"(\d{2}-\d{2}-\d{4}/\d{2}:\d{2}:\d{2})"))) << time.text;
    EXPECT_EQ(http.get("/healthz").text, "ok");
    Reply endpoints = http.get("/v1/endpoints");
    // Compares the whole object, so an additional member in the answer fails as well as a wrong
    // one.
    EXPECT_EQ(endpoints.body, (Json{{"relay", "127.0.0.1:5055"}, {"chat", "127.0.0.1:5056"},
                                    {"time", "http://" + server->address() + "/time"}}));
}

TEST_F(HttpServiceTest, BadRequestsGetClearErrorsAtOnce) {
    auto server = start();
    ASSERT_TRUE(server);
    BackendHttp http(server->port());
    // A live session on which no player ever logs in: the cases below that use it get past the 401
    // of a missing session and reach the later refusals.
    std::string s = http.newSession();
    struct Case {
        const char* what;
        Reply reply;
        int status;
        const char* code;
    };
    // All the requests are sent while this array is being built, top to bottom; the loop below
    // only compares the stored replies.
    const Case cases[] = {
        {"no session", http.call("", "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object()), 401, "no-session"},
        {"made-up session", http.call("abc", "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object()), 401, "no-session"},
        {"not logged in", http.call(s, "WhoLoggedInFacet", "WhoIsLoggedIn", Json::object()), 403, "not-logged-in"},
        {"unknown operation", http.call(s, "LoginFacet", "DropEverything", Json::object()), 404, "unknown-operation"},
        {"internal step", http.call(s, "LoginFacet", "CreateNewPlayer", Json{{"id", "a"}, {"nickname", "b"}}), 404, "unknown-operation"},
        {"bad argument", http.call(s, "LoginFacet", "isUsernameGotTaken", Json{{"username", 5}}), 400, "bad-arguments"},
        {"bad account body", http.post("/signin/v1/accounts", Json{{"nom", "x"}}), 400, "bad-request"},
        {"wrong credential", http.post("/signin/v1/proofs", Json{{"id", "dv-x"}, {"credential", "y"}}), 401, "unauthorized"},
        {"ticket before login", http.post("/v1/tickets", Json::object(), s), 403, "not-logged-in"},
        {"no such path", http.get("/v2/nothing"), 404, "not-found"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.reply.status, c.status) << c.what << ": " << c.reply.text;
        EXPECT_EQ(c.reply.body["error"]["code"], c.code) << c.what;
        EXPECT_TRUE(c.reply.body["error"]["message"].is_string()) << c.what;
    }

    // A body that is not JSON, one without a length, and one over 64 KiB.
    RawConnection notJson(server->port());
    notJson.send("POST /v1/sessions HTTP/1.1\r\nHost: t\r\nContent-Length: 3\r\n\r\n{{{");
    RawConnection bad(server->port());
    // Five bytes of valid JSON, but an array where the operation takes an object of arguments. The
    // session is a live one, so the refusal is not about that.
    bad.send("POST /v1/call/LoginFacet/Login HTTP/1.1\r\nHost: t\r\nAuthorization: Bearer " + s +
             "\r\nContent-Length: 5\r\n\r\n[1,2]");
    EXPECT_EQ(bad.status(), 400);
    // One clock covers both the 411 and the 413. The 2 s bound is below the 5 s receive timeout.
    auto started = Clock::now();
    RawConnection noLength(server->port());
    noLength.send("POST /v1/sessions HTTP/1.1\r\nHost: t\r\n\r\n");
    EXPECT_EQ(noLength.status(), 411);
    RawConnection huge(server->port());
    // Announces 70000 bytes, above the 65536 allowed, but sends only 8 of them. A 413 can then
    // only come from the header.
    huge.send("POST /signin/v1/accounts HTTP/1.1\r\nHost: t\r\nContent-Length: 70000\r\n\r\n{\"name\":");
    EXPECT_EQ(huge.status(), 413);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(2)) << "answered without waiting for a body";
    BackendHttp client(server->port());
    // The same limit with the body really sent: 70 * 1024 = 71680 characters of name plus the JSON
    // around them, through the ordinary client.
    Reply big = client.post("/signin/v1/accounts", Json{{"name", std::string(70 * 1024, 'n')}});
    EXPECT_EQ(big.status, 413);
}

// Lengths the library itself would read leniently ("12abc" as 12) or not at all (chunked):
// each is answered from its headers, before any body is read.
TEST_F(HttpServiceTest, ALengthThatIsNotPlainDigitsIsRefused) {
    auto server = start();
    ASSERT_TRUE(server);
    struct Case {
        const char* what;
        std::string headers;
        int status;
    };
    // The status tells the kinds of refusal apart: 400 for a malformed length, 411 for none that
    // counts, 413 for plain digits that are too large. The last value has 24 digits and an
    // unsigned 64-bit integer holds at most 20, so it must be refused without wrapping round to a
    // small number.
    const Case cases[] = {
        {"digits then text", "Content-Length: 12abc\r\n", 400},
        {"negative", "Content-Length: -1\r\n", 400},
        {"empty (no header to the library)", "Content-Length: \r\n", 411},
        {"chunked, no length", "Transfer-Encoding: chunked\r\n", 411},
        {"past any integer", "Content-Length: 999999999999999999999999\r\n", 413},
    };
    for (const auto& c : cases) {
        RawConnection raw(server->port());
        raw.send("POST /v1/sessions HTTP/1.1\r\nHost: t\r\n" + c.headers + "\r\n{}");
        EXPECT_EQ(raw.status(), c.status) << c.what;
    }
}

// The status codes of the answers in `text`, in order.
std::vector<int> statusesIn(const std::string& text) {
    std::vector<int> out;
    // Works on raw text, without parsing bodies: two answers in a row with codes 200 and 201 give
    // {200, 201}. A body that contained "HTTP/1.1 " would be counted too.
    for (size_t at = text.find("HTTP/1.1 "); at != std::string::npos; at = text.find("HTTP/1.1 ", at + 1))
        out.push_back(std::stoi(text.substr(at + 9, 3)));
    return out;
}

// Two lengths that disagree, or a length beside a chunked encoding, let a proxy and the server
// see different requests in the same bytes: refused, and the connection closed, so the request
// hidden behind it is never answered.
TEST_F(HttpServiceTest, AmbiguousBodyLengthsAreRefusedAndTheConnectionClosed) {
    auto server = start();
    ASSERT_TRUE(server);
    // Read with a length of 2, the body is "{}" and this GET is a second request; read with 41,
    // the GET lies inside the body.
    const std::string hidden = "GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n";
    struct Case {
        const char* what;
        std::string headers;
    };
    const Case cases[] = {
        {"two lengths", "Content-Length: 2\r\nContent-Length: 41\r\n"},
        {"two lengths, one header", "Content-Length: 2, 41\r\n"},
        {"length then chunked", "Content-Length: 2\r\nTransfer-Encoding: chunked\r\n"},
        {"chunked then length", "Transfer-Encoding: chunked\r\nContent-Length: 2\r\n"},
    };
    for (const auto& c : cases) {
        RawConnection raw(server->port());
        raw.send("POST /v1/sessions HTTP/1.1\r\nHost: t\r\n" + c.headers + "\r\n{}" + hidden);
        std::string answer = raw.untilClosed();
        // Exactly one status is allowed: had the hidden GET been answered as well, the list would
        // be {400, 200}.
        EXPECT_EQ(statusesIn(answer), std::vector<int>{400}) << c.what << ":\n" << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.what;
    }
    RawConnection same(server->port());
    // The request itself asks for the close, so untilClosed() returns as soon as the answer is
    // complete and does not sit out its timeout on a kept-alive connection.
    same.send("POST /v1/sessions HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\nContent-Length: 2\r\n"
              "Connection: close\r\n\r\n{}");
    EXPECT_EQ(statusesIn(same.untilClosed()), std::vector<int>{201}) << "the same length twice says one thing";
}

TEST_F(HttpServiceTest, PipelinedRequestsAreAllAnsweredInOrder) {
    auto server = start();
    ASSERT_TRUE(server);
    RawConnection raw(server->port());
    // One segment: a body-carrying request between two others, the last asking to close.
    raw.send("GET /healthz HTTP/1.1\r\nHost: t\r\n\r\n"
             "POST /v1/sessions HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}"
             "GET /time HTTP/1.1\r\nHost: t\r\nConnection: close\r\n\r\n");
    std::string answer = raw.untilClosed();
    EXPECT_EQ(statusesIn(answer), (std::vector<int>{200, 201, 200})) << answer;
    // The blank line in the pattern ties "ok" to the start of a body, so header text cannot match.
    // The time must then be the very end of the text, which puts it after the session.
    size_t ok = answer.find("\r\n\r\nok");
    size_t session = answer.find("{\"session\":");
    EXPECT_TRUE(ok != std::string::npos && session != std::string::npos && ok < session) << answer;
    EXPECT_TRUE(std::regex_search(answer.substr(session), std::regex(R"(\r\n\r\n\d{2}-\d{2}-\d{4}/\d{2}:\d{2}:\d{2}$)")))
        << answer;
}

// Clients that trickle a request one byte a second hold no thread, so a normal client is
// answered at once; the whole-request deadline (shortened here) then closes them.
TEST_F(HttpServiceTest, SlowClientsDoNotDelayOthersAndMeetTheDeadline) {
    auto server = start({"--http-request-seconds", "2"});
    ASSERT_TRUE(server);
    const std::string request = "POST /v1/sessions HTTP/1.1\r\nHost: t\r\nContent-Length: 2\r\n\r\n{}";
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 300; ++i) slow.push_back(std::make_unique<RawConnection>(server->port()));
    for (auto& c : slow) ASSERT_TRUE(c->connected());
    auto started = Clock::now();
    // The four bytes go out at 0, 1, 2 and 3 s and the loop ends at 4 s, well past the 2 s
    // deadline. They spell just "POST", so no request ever becomes complete.
    for (size_t byte = 0; byte < 4; ++byte) {
        for (auto& c : slow) c->send(request.substr(byte, 1));
        // Measured at 1 s, when all 300 connections hold a begun request and the deadline has not
        // yet cleared them away. Later the check would prove nothing about slow clients.
        if (byte == 1) {
            auto asked = Clock::now();
            BackendHttp http(server->port());
            EXPECT_EQ(http.get("/healthz").status, 200);
            EXPECT_EQ(http.newSession().empty(), false);
            EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(500)) << "a normal client waited";
        }
        // Sleeping until a fixed point, not for a fixed time, keeps the sends and the check above
        // from shifting the schedule.
        std::this_thread::sleep_until(started + std::chrono::seconds(byte + 1));
    }
    // Their first byte came 3 s ago: every slow client is gone, none was answered.
    size_t closed = 0;
    for (auto& c : slow) closed += c->closedByServer() ? 1 : 0;
    EXPECT_EQ(closed, slow.size());
}

TEST_F(HttpServiceTest, IdleKeepAliveConnectionsDoNotStarveOthers) {
    // A small handler pool: idle connections hold none of its threads.
    auto server = start({"--http-threads", "4"});
    ASSERT_TRUE(server);
    std::vector<std::unique_ptr<RawConnection>> idle;
    // Twice as many connections as handler threads: if each held one, none would be left for the
    // request below.
    for (int i = 0; i < 8; ++i) idle.push_back(std::make_unique<RawConnection>(server->port()));
    for (auto& c : idle) ASSERT_TRUE(c->connected());
    auto started = Clock::now();
    BackendHttp http(server->port());
    EXPECT_EQ(http.get("/healthz").status, 200);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(9));

    // Many idle connections on the default settings: no wait at all.
    auto roomy = start({}, "roomy");
    ASSERT_TRUE(roomy);
    std::vector<std::unique_ptr<RawConnection>> many;
    for (int i = 0; i < 60; ++i) many.push_back(std::make_unique<RawConnection>(roomy->port()));
    started = Clock::now();
    BackendHttp other(roomy->port());
    EXPECT_EQ(other.get("/healthz").status, 200);
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(1));
}

TEST_F(HttpServiceTest, RefusesATakenPortOrAHeldDataDir) {
    auto server = start();
    ASSERT_TRUE(server);
    // Each of the two attempts clashes in one thing only: this one has a fresh data dir and the
    // taken port, the next has the held data dir and port 0, which lets the system pick a free
    // port. The error text then shows which check refused it.
    ProgramResult samePort = runProgram({"--data-dir", (dir_.path() / "other").string(), "--http", server->address()}, dir_.path());
    EXPECT_EQ(samePort.exitCode, 1);
    EXPECT_NE(samePort.err.find("cannot listen"), std::string::npos) << samePort.err;
    ProgramResult sameDir = runProgram({"--data-dir", (dir_.path() / "data").string(), "--http", "127.0.0.1:0"}, dir_.path());
    EXPECT_EQ(sameDir.exitCode, 1);
    EXPECT_NE(sameDir.err.find("another dashvale-server"), std::string::npos) << sameDir.err;
    EXPECT_EQ(BackendHttp(server->port()).get("/healthz").status, 200) << "the first server is unharmed";
    EXPECT_EQ(server->stop(), 0);

    ProgramResult version = runProgram({"--version"}, dir_.path());
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out, std::string(dv::kVersion) + "\n");
    // A command line error exits with 2, unlike the 1 of a server that could not start.
    EXPECT_EQ(runProgram({"--no-such-flag", "1"}, dir_.path()).exitCode, 2);
}

TEST_F(HttpServiceTest, NoSecretReachesTheLog) {
    auto server = start();
    ASSERT_TRUE(server);
    BackendHttp http(server->port());
    Account a = http.createAccount("Quiet");
    std::string proof = http.proofFor(a);
    std::string s = http.registerPlayer(a, dv::kVersion);
    std::string ticket = http.post("/v1/tickets", Json::object(), s).body["ticket"];
    // The wrong credential contains the right one, so a log line quoting the rejected value would
    // be caught too.
    http.post("/signin/v1/proofs", Json{{"id", a.id}, {"credential", "wrong-" + a.credential}});
    server->stop();
    std::string log = server->stderrText();
    // An empty value would be found at position 0, so a secret that was never issued fails the
    // test and does not slip through.
    for (const std::string& secret : {a.credential, proof, s, ticket}) EXPECT_EQ(log.find(secret), std::string::npos);
}

}  // namespace
}  // namespace dv::testing
