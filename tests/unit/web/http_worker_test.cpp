// The client's HTTP path against a server of the test's own on loopback: answers arrive as
// Async values, the queue is bounded, and an owner destroyed while its request is out neither
// waits for the answer nor is called back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/routine.h"
#include "engine/world.h"
#include "services/backend/backend_client.h"
#include "services/signin/game_services_signin.h"
#include "services/web/http_worker.h"
#include "services/web/web_request.h"

namespace dv::testing {
namespace {

using namespace std::chrono_literals;
using services::HttpRefusal;
using services::HttpWorker;

// Answers GET /fast at once and holds every other request until release() (or 20 s, so a
// broken test still ends; an owner that waited for its answer shows as answered() > 0).
class SlowServer {
public:
    SlowServer() {
        server_.Get("/fast", [](const httplib::Request&, httplib::Response& res) { res.set_content("quick", "text/plain"); });
        auto hold = [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++arrived_;
            cond_.notify_all();
            cond_.wait_for(lock, 20s, [&] { return released_; });
            ++answered_;
            res.set_content("{}", "application/json");
        };
        server_.Get(".*", hold);
        server_.Post(".*", hold);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() before the loop runs would be missed and the loop would never end.
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~SlowServer() {
        release();
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int port() const { return port_; }
    // Waits (at most 10 s) until `n` held requests have arrived.
    bool waitForHeld(int n) {
        std::unique_lock lock(mutex_);
        return cond_.wait_for(lock, 10s, [&] { return arrived_ >= n; });
    }
    // How many held requests were answered so far.
    int answered() {
        std::lock_guard lock(mutex_);
        return answered_;
    }
    void release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        cond_.notify_all();
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable cond_;
    int arrived_ = 0;
    int answered_ = 0;
    bool released_ = false;
};

// A routine awaiting one web request, as TimeManager does.
class Fetcher : public engine::Component {
public:
    std::string url;
    bool resumed = false;
    void onStart() override { startRoutine(fetch()); }
    engine::Routine fetch() {
        co_await world().system<services::WebRequests>().get(url);
        resumed = true;
    }
};

template <typename T>
T waitFor(const engine::Async<T>& answer) {
    for (int i = 0; i < 2000 && !answer.ready(); ++i) std::this_thread::sleep_for(5ms);
    EXPECT_TRUE(answer.ready());
    return answer.ready() ? answer.value() : T{};
}

TEST(HttpWorker, WebRequestsAnswerAsOneValue) {
    SlowServer server;
    server.release();
    int closedPort;
    {
        SlowServer gone;
        closedPort = gone.port();
    }
    struct Case {
        std::string url;
        bool ok;
        int status;
        std::string body, error;
    };
    const Case cases[] = {
        {server.url() + "/fast", true, 200, "quick", ""},
        {server.url() + "/held", true, 200, "{}", ""},
        {"ftp://127.0.0.1/fast", false, 0, "", "unsupported address"},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/fast", false, 0, "", "Connection"},
    };
    engine::World world;
    for (const auto& c : cases) {
        services::WebResponse r = waitFor(world.system<services::WebRequests>().get(c.url, 5.0));
        EXPECT_EQ(r.ok, c.ok) << c.url;
        EXPECT_EQ(r.status, c.status) << c.url;
        EXPECT_EQ(r.body, c.body) << c.url;
        EXPECT_EQ(r.error, c.error) << c.url;
    }
}

TEST(HttpWorker, AFullQueueRefusesAtOnceAndTheRestStillRun) {
    SlowServer server;
    HttpWorker worker(2);
    services::HttpTarget target{"127.0.0.1", server.port(), 20.0, true};
    auto job = [&](HttpWorker::Exchange& http) { return http.send(target, {}).status; };
    auto refused = [](HttpRefusal why) { return why == HttpRefusal::Busy ? -1 : -2; };
    auto inFlight = worker.submit(job, refused);
    ASSERT_TRUE(server.waitForHeld(1));
    auto second = worker.submit(job, refused), third = worker.submit(job, refused);
    auto fourth = worker.submit(job, refused);
    ASSERT_TRUE(fourth.ready()) << "a full queue answers at once";
    EXPECT_EQ(fourth.value(), -1);
    EXPECT_FALSE(second.ready() || third.ready());
    server.release();
    for (auto* a : {&inFlight, &second, &third}) EXPECT_EQ(waitFor(*a), 200);
}

// drain() is how an owner about to go lets what it sent last arrive: it waits for the request
// in flight and the ones queued behind it, and gives up after its time when they are held.
TEST(HttpWorker, DrainWaitsForTheQueuedRequestsAndGivesUpAfterItsTime) {
    SlowServer server;
    HttpWorker worker;
    services::HttpTarget target{"127.0.0.1", server.port(), 20.0, true};
    auto job = [&](HttpWorker::Exchange& http) { return http.send(target, {}).status; };
    auto refused = [](HttpRefusal) { return -1; };
    EXPECT_TRUE(worker.drain(0.0)) << "nothing sent, nothing to wait for";
    auto first = worker.submit(job, refused), second = worker.submit(job, refused);
    ASSERT_TRUE(server.waitForHeld(1));
    EXPECT_FALSE(worker.drain(0.2)) << "the server holds the first request";
    server.release();
    EXPECT_TRUE(worker.drain(10.0));
    ASSERT_TRUE(first.ready() && second.ready()) << "both answered when drain returns";
    EXPECT_EQ(first.value(), 200);
    EXPECT_EQ(second.value(), 200);
}

// Each owner is destroyed with one request held by the server and, where it queues more, one
// waiting behind it. Its destruction must not wait for the server (still holding the request
// when it returns), and every answer it handed out is resolved as failed. The sanitizer build
// runs this too, for any call into the freed owner.
TEST(HttpWorker, AnOwnerDestroyedWithARequestOutLeavesAtOnce) {
    auto timeout = 30.0;  // far longer than the test may take: waiting for it would show
    {
        SCOPED_TRACE("BackendClient");
        SlowServer server;
        auto client = std::make_unique<services::BackendClient>(server.url(), timeout);
        auto held = client->call("LoginFacet", "isUsernameGotTaken");
        auto waiting = client->time();
        ASSERT_TRUE(server.waitForHeld(1));
        client.reset();
        EXPECT_EQ(server.answered(), 0) << "the owner waited for the answer";
        ASSERT_TRUE(held.ready() && waiting.ready());
        EXPECT_EQ(held.value().errorCode, "no-answer");
        EXPECT_EQ(waiting.value().errorCode, "stopped");
        // The answer that arrives now finds nobody, harmlessly.
    }
    {
        SCOPED_TRACE("GameServicesSignIn");
        SlowServer server;
        // No account is kept there: the account's creation is the request that never ends.
        auto profile = std::filesystem::path(::testing::TempDir()) / "web-unwritten-profile";
        auto signIn = std::make_unique<services::GameServicesSignIn>(server.url(), profile, "Held", timeout);
        ASSERT_TRUE(signIn->startSignIn());
        ASSERT_TRUE(server.waitForHeld(1));
        signIn.reset();
        EXPECT_EQ(server.answered(), 0) << "the owner waited for the answer";
    }
    {
        SCOPED_TRACE("a world's web requests, awaited by a routine");
        SlowServer server;
        auto world = std::make_unique<engine::World>();
        auto& fetcher = world->createObject("Fetcher").addComponent<Fetcher>();
        fetcher.url = server.url() + "/held";
        world->tick(0.02);
        auto waiting = world->system<services::WebRequests>().get(server.url() + "/also-held", timeout);
        ASSERT_TRUE(server.waitForHeld(1));
        world->tick(0.02);
        EXPECT_FALSE(fetcher.resumed);
        world.reset();
        EXPECT_EQ(server.answered(), 0) << "the owner waited for the answer";
        ASSERT_TRUE(waiting.ready());
        EXPECT_EQ(waiting.value().error, services::describe(HttpRefusal::Stopped));
    }
}

}  // namespace
}  // namespace dv::testing
