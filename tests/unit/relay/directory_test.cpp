// The relay directory's promises, held by the in-process one and by the Redis one (against the
// Redis of DV_TEST_REDIS_URL, which scripts/test starts; skipped without it). For Redis each
// "process" is a directory of its own on the same server, and a crashed process is a forked
// child that ends without a word.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <random>
#include <filesystem>
#include <functional>
#include <thread>

#include "server/relay/memory_directory.h"
#include "server/relay/redis_directory.h"

using namespace dv::server::relay;
using dv::server::redis::parseRedisUrl;
using dv::server::redis::RedisConnection;
using dv::server::redis::RedisEndpoint;

// POSIX leaves it to the program to declare environ; posix_spawn below passes it on to the child.
extern char** environ;

namespace {

// The Redis under test may hold names from other tests or runs, so the process id and a random
// number keep them apart.
std::string uniqueSuffix() {
    std::random_device rd;
    return std::to_string(::getpid()) + "-" + std::to_string(rd());
}

// An unset, an empty and an unreadable URL all give nullopt, which the tests that ask here take as
// a reason to skip.
std::optional<RedisEndpoint> testRedis() {
    const char* url = std::getenv("DV_TEST_REDIS_URL");
    if (!url || !*url) return std::nullopt;
    auto endpoint = parseRedisUrl(url);
    return endpoint ? std::optional(*endpoint) : std::nullopt;
}

// The parameter chooses the implementation: false for in-process, true for Redis. Tests call
// process() twice and treat the results as two processes; in-process both are the same object, so
// a test may only expect what holds either way.
class Directory : public ::testing::TestWithParam<bool> {
  protected:
    // A skip here keeps the test body from running, so process() can dereference testRedis()
    // without checking it again.
    void SetUp() override {
        if (redis() && !testRedis()) GTEST_SKIP() << "DV_TEST_REDIS_URL is not set; scripts/test starts a Redis for this";
    }
    bool redis() const { return GetParam(); }
    // Another process's view of the same directory (the in-process one has only one).
    std::shared_ptr<RelayDirectory> process(double leaseSeconds = 10) {
        if (!redis()) return memory_;
        auto d = RedisDirectory::connect(*testRedis(), leaseSeconds);
        // ADD_FAILURE does not return, so a null pointer goes back and the caller's ASSERT_TRUE on
        // it ends the test.
        if (!d) ADD_FAILURE() << d.error();
        return d ? std::shared_ptr<RelayDirectory>(std::move(*d)) : nullptr;
    }
    std::string name(const std::string& base) const { return base + "-" + suffix_; }

  private:
    std::shared_ptr<MemoryDirectory> memory_ = std::make_shared<MemoryDirectory>();
    std::string suffix_ = uniqueSuffix();
};

TEST_P(Directory, ARoomNameHasOneHolderWhateverItsBytes) {
    auto one = process(), two = process();
    ASSERT_TRUE(one && two);
    WorkerId a = one->reserveWorkers(1), b = two->reserveWorkers(1);
    ASSERT_NE(a, b);
    // Names as a client may send them: what a command line or a script would split on.
    for (std::string room : {std::string("alpha"), std::string("a b\r\nDEL x"), std::string("*"),
                             std::string("') redis.call('FLUSHALL') --"), std::string("x\0y", 3)}) {
        SCOPED_TRACE(room);
        room = name(room);
        EXPECT_TRUE(one->claimRoom(room, a));
        EXPECT_TRUE(one->claimRoom(room, a)) << "already its own";
        EXPECT_FALSE(two->claimRoom(room, b));
        EXPECT_EQ(two->roomWorker(room), a);
        EXPECT_FALSE(two->roomWorker(room + "?")) << "a name is matched exactly";
        two->releaseRoom(room, b);  // not its holder: no effect
        EXPECT_EQ(one->roomWorker(room), a);
        one->releaseRoom(room, a);
        EXPECT_FALSE(two->roomWorker(room));
        EXPECT_TRUE(two->claimRoom(room, b));
        two->releaseRoom(room, b);
    }
}

TEST_P(Directory, ClaimsRacingFromTwoProcessesHaveOneWinner) {
    auto one = process(), two = process();
    ASSERT_TRUE(one && two);
    WorkerId first[2] = {one->reserveWorkers(4), two->reserveWorkers(4)};
    RelayDirectory* views[2] = {one.get(), two.get()};
    for (int round = 0; round < 20; ++round) {
        std::string room = name("race-" + std::to_string(round));
        std::atomic<int> winners = 0;
        std::vector<std::thread> threads;
        for (int i = 0; i < 8; ++i)
            threads.emplace_back([&, i] {
                // i % 2 picks the process and i / 2 the worker in its block of four, so thread 5
                // claims through the second process as first[1] + 2. The eight workers must
                // differ: a repeat claim by the holder succeeds too and would count as a second
                // winner.
                if (views[i % 2]->claimRoom(room, first[i % 2] + i / 2)) ++winners;
            });
        for (auto& t : threads) t.join();
        EXPECT_EQ(winners, 1) << room;
    }
}

TEST_P(Directory, APlayerWithTwoConnectionsStaysOnlineUntilBothGo) {
    auto one = process(), two = process();
    ASSERT_TRUE(one && two);
    WorkerId a = one->reserveWorkers(1), b = two->reserveWorkers(1);
    std::string ana = name("ana");
    one->playerArrived(ana, a);
    two->playerArrived(ana, b);
    two->playerInRoom(ana, b, "alpha");
    EXPECT_EQ(one->findPlayer(ana).room, "alpha");
    EXPECT_EQ(two->connectionsOn(b), 1u);
    two->playerLeft(ana, b);
    // Worker a's connection keeps the player online, but the room belonged to the connection that
    // left.
    EXPECT_TRUE(two->findPlayer(ana).online);
    EXPECT_EQ(two->findPlayer(ana).room, "");
    one->playerInRoom(ana, b, "beta");  // a connection that is gone takes no room
    EXPECT_EQ(two->findPlayer(ana).room, "");
    one->playerLeft(ana, a);
    one->playerLeft(ana, a);  // a second leave is no underflow
    EXPECT_FALSE(two->findPlayer(ana).online);
    EXPECT_EQ(one->connectionsOn(a), 0u);
    EXPECT_EQ(two->connectionsOn(b), 0u);
}

TEST_P(Directory, AWorkerSaysWhereItListens) {
    auto one = process(), two = process();
    ASSERT_TRUE(one && two);
    WorkerId a = one->reserveWorkers(2);
    one->workerListening(a + 1, "10.0.0.7:7001");
    EXPECT_EQ(two->workerAddress(a + 1), "10.0.0.7:7001");
    // Worker a is reserved but has not announced itself, which reads as an empty address, not an
    // error.
    EXPECT_EQ(two->workerAddress(a), "");
    WorkerId c = two->reserveWorkers(1);
    // The single number c must lie below or above the whole block a, a + 1.
    EXPECT_TRUE(c + 1 <= a || c >= a + 2) << "numbers are never handed out twice";
}

INSTANTIATE_TEST_SUITE_P(InProcessAndRedis, Directory, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Redis" : "InProcess"; });

// A process that dies holds its rooms and players only until its lease runs out; one that stops
// cleanly gives them up at once.
TEST(RedisDirectory, AProcessThatDiesHoldsNothingOnceItsLeaseRunsOut) {
    auto endpoint = testRedis();
    if (!endpoint) GTEST_SKIP() << "DV_TEST_REDIS_URL is not set; scripts/test starts a Redis for this";
    std::string suffix = uniqueSuffix();
    std::string room = "doomed-" + suffix, user = "ghost-" + suffix, kept = "kept-" + suffix;
    // The child reports through this pipe once its claims are made, so the parent does not look
    // too early.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The crashing process: claims, arrives, and ends without its destructors (no clean stop).
        auto d = RedisDirectory::connect(*endpoint, 0.5);
        if (!d) ::_exit(2);
        WorkerId w = (*d)->reserveWorkers(1);
        bool ok = (*d)->claimRoom(room, w);
        (*d)->playerArrived(user, w);
        (*d)->playerInRoom(user, w, room);
        char byte = ok ? 1 : 0;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(3);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::_exit(0);
    }
    ::close(ready[1]);
    char byte = 0;
    // The parent has closed its own write end, so a child that dies before writing gives end of
    // file and a result of 0. With that end open, this read would block for good.
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(byte, 1);

    auto other = RedisDirectory::connect(*endpoint);
    ASSERT_TRUE(other) << other.error();
    WorkerId mine = (*other)->reserveWorkers(1);
    // This has to run while the child's lease of 0.5 seconds still holds, whether or not the child
    // has already ended.
    EXPECT_FALSE((*other)->claimRoom(room, mine)) << "held while its process may live";
    EXPECT_EQ((*other)->findPlayer(user).room, room);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_EQ(WEXITSTATUS(status), 0);

    // Polls for up to 5 seconds, ten times the child's lease, and goes on as soon as the room is
    // free.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((*other)->roomWorker(room) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE((*other)->roomWorker(room));
    EXPECT_FALSE((*other)->findPlayer(user).online);
    EXPECT_TRUE((*other)->claimRoom(room, mine));

    {
        // A lease of 30 seconds is far longer than the check below waits. When the block ends and
        // the destructor runs, only an explicit release can have freed the room by then.
        auto leaving = RedisDirectory::connect(*endpoint, 30);
        ASSERT_TRUE(leaving);
        WorkerId w = (*leaving)->reserveWorkers(1);
        ASSERT_TRUE((*leaving)->claimRoom(kept, w));
    }
    EXPECT_FALSE((*other)->roomWorker(kept)) << "a clean stop does not wait for its lease";
}

// A Redis of the test's own on a free port, which the test stops and starts again (nothing
// saved: a restart forgets everything, as a cache without persistence does).
class OwnRedis {
  public:
    // Binding to port 0 lets the system pick a free port, getsockname reads which, and the socket
    // is closed so that redis-server can take it. The port is kept, so a restarted server is found
    // at the same address.
    OwnRedis() {
        int s = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        ::close(s);
    }
    ~OwnRedis() { stop(); }
    static bool available() { return std::filesystem::exists("/usr/bin/redis-server"); }
    RedisEndpoint endpoint() const { return {"127.0.0.1", port_, ""}; }
    bool start() {
        std::string port = std::to_string(port_);
        std::vector<std::string> args = {"/usr/bin/redis-server", "--bind", "127.0.0.1", "--port", port,
                                         "--save", "", "--appendonly", "no", "--dir", "/tmp", "--logfile", ""};
        // The pointers refer into args, which must stay alive and unchanged until posix_spawn has
        // returned; the list has to end with a null pointer.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Sends the child's standard output, descriptor 1, to /dev/null to keep it out of the
        // test's own.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
        // A successful spawn only means that the process exists, so success is reported once a
        // connection opens.
        return pid_ > 0 && within(std::chrono::seconds(5), [&] { return RedisConnection::open(endpoint(), "test").ok(); });
    }
    // Waits for the process to end after signalling it, so Redis is truly gone when the test goes
    // on and the next start() does not meet the old server.
    void stop() {
        // Lets the destructor follow an earlier stop(). The check also matters to kill, for which
        // 0 or a negative pid means a group of processes.
        if (pid_ <= 0) return;
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
    static bool within(std::chrono::seconds limit, const std::function<bool()>& done) {
        auto deadline = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return true;
    }

  private:
    int port_ = 0;
    pid_t pid_ = -1;
};

// While Redis is away joins fail at once and lookups answer what this process holds; when it
// comes back empty, the directory notices its lost leases and writes its rooms and players again.
TEST(RedisDirectory, OutlivesARedisThatStopsAndComesBackEmpty) {
    if (!OwnRedis::available()) GTEST_SKIP() << "redis-server is not installed";
    ::signal(SIGPIPE, SIG_IGN);  // as dashvale-server does: a write to the stopped Redis must not end us
    OwnRedis server;
    ASSERT_TRUE(server.start());
    // The short lease lets the directory notice its loss soon after the restart, well within the 5
    // seconds allowed below.
    auto d = RedisDirectory::connect(server.endpoint(), 0.6);
    ASSERT_TRUE(d) << d.error();
    WorkerId w = (*d)->reserveWorkers(1);
    (*d)->workerListening(w, "127.0.0.1:7001");
    ASSERT_TRUE((*d)->claimRoom("kept", w));
    (*d)->playerArrived("ana", w);
    (*d)->playerInRoom("ana", w, "kept");

    server.stop();
    EXPECT_FALSE((*d)->claimRoom("new", w)) << "no claim without Redis";
    EXPECT_EQ((*d)->findPlayer("ana").room, "kept") << "this process's own players still found";
    EXPECT_EQ((*d)->roomWorker("kept"), w);

    ASSERT_TRUE(server.start());
    // A second directory holds nothing of its own, so whatever it finds must have been written
    // back to the emptied Redis by d.
    auto other = RedisDirectory::connect(server.endpoint());
    ASSERT_TRUE(other) << other.error();
    // Only this look waits; the player and the address are checked once right after, so they have
    // to be back by the time the room is.
    EXPECT_TRUE(OwnRedis::within(std::chrono::seconds(5), [&] { return (*other)->roomWorker("kept") == w; }));
    EXPECT_EQ((*other)->findPlayer("ana").room, "kept");
    EXPECT_EQ((*other)->workerAddress(w), "127.0.0.1:7001");
    EXPECT_TRUE((*d)->claimRoom("new", w)) << "joins work again";
    // The emptied Redis must not hand out w again either: a claim by that number would succeed as
    // already its own.
    EXPECT_FALSE((*other)->claimRoom("kept", (*other)->reserveWorkers(1)));
}

TEST(RedisDirectory, UrlsItTakes) {
    struct Case {
        const char* url;
        bool ok;
        const char* host;
        int port;
        const char* password;
    };
    // The port is required and must not be 0. A password follows a colon with no user name before
    // it, so user@ is refused, as is the http scheme.
    const Case cases[] = {
        {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380, ""},
        {"redis://:s3cret@cache.local:6379", true, "cache.local", 6379, "s3cret"},
        {"redis://127.0.0.1", false, "", 0, ""},
        {"redis://127.0.0.1:0", false, "", 0, ""},
        {"redis://user@127.0.0.1:6379", false, "", 0, ""},
        {"http://127.0.0.1:6379", false, "", 0, ""},
        {"", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto e = parseRedisUrl(c.url);
        ASSERT_EQ(e.ok(), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(e->host, c.host);
        EXPECT_EQ(e->port, c.port);
        EXPECT_EQ(e->password, c.password);
    }
}

}  // namespace
