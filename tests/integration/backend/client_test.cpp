// The game's side of the contract: a routine signs in with the device account, registers
// through BackendClient and buys, each await leaving the frame loop running.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>

#include "dv/version.h"
#include "engine/routine.h"
#include "engine/world.h"
#include "integration/backend/server_process.h"
#include "services/backend/backend_client.h"
#include "services/signin/game_services_signin.h"
#include "unit/facets/store_fixture.h"

namespace dv::testing {
namespace {

using services::BackendClient;
using services::CallResult;
using services::GameServicesSignIn;

// A login flow in miniature, as the opening scene runs it.
class LoginRoutine : public engine::Component {
public:
    // Both are borrowed from the test, which sets them after addComponent and before the first
    // tick. run() uses them without a null check.
    BackendClient* backend = nullptr;
    GameServicesSignIn* signIn = nullptr;
    // Progress marks the test waits on: two entries mean that the Register call has been answered,
    // whether or not it succeeded.
    std::vector<std::string> steps;
    CallResult registered, bought, ticket, time;
    // Set at the very end of run(). An early co_return leaves it false, so the test then runs into
    // its deadline and reports how many steps were reached.
    bool done = false;
    // Handshake with the test: the routine parks after registering until the test has put the
    // coins in the store and sets this.
    bool funded = false;

    void onStart() override { startRoutine(run()); }

    engine::Routine run() {
        if (!signIn->startSignIn()) co_return;
        // Waits for either outcome, since waiting for success alone would never end after a failed
        // sign-in. The next line tells the two apart.
        co_await engine::until([this] { return signIn->isInitialised() || signIn->failed(); });
        if (!signIn->isInitialised()) co_return;
        steps.push_back("signed in");
        // Register needs a proof of the device account, so it goes through callWithProof. The
        // calls after it rely on the login and send none.
        services::ProofResult proof = co_await signIn->freshProof();
        if (!proof.ok) co_return;
        // (Arguments built before each co_await: g++ 12 mishandles braced lists inside one.)
        services::Json registerArgs = {{"id", signIn->localUserId()}, {"nickname", signIn->localUserName()}, {"gameVer", dv::kVersion}};
        registered = co_await backend->callWithProof("LoginFacet", "Register", registerArgs, proof.proof);
        steps.push_back("registered");
        co_await engine::until([this] { return funded; });  // the test grants the coins for the buy
        services::Json item = {{"buyType", "premium"}, {"itemType", "skin"}, {"itemName", "eva_2"}};
        bought = co_await backend->call("BuyFacet", "BuyPremium", item);
        ticket = co_await backend->ticket();
        time = co_await backend->time();
        done = true;
    }
};

class BackendClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = ServerProcess::start({"--data-dir", (dir_.path() / "data").string()}, dir_.path());
        ASSERT_TRUE(server_);
        url_ = "http://" + server_->address();
    }
    // Ticks the world until `done` or 15 s of real time; the number of frames it ran.
    int runUntil(engine::World& world, const std::function<bool()>& done) {
        // Returns the frame count, not whether the condition was met, so callers must test it
        // again. A tick advances the world by 1/60 s (about 16.7 ms) but the loop sleeps just 2
        // ms, so world time can run up to about eight times faster than real time.
        int frames = 0;
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            world.tick(1.0 / 60);
            ++frames;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return frames;
    }
    TemporaryDirectory dir_;
    std::unique_ptr<ServerProcess> server_;
    std::string url_;
};

TEST_F(BackendClientTest, ARoutineSignsInRegistersAndBuysWithoutBlockingFrames) {
    auto profile = dir_.path() / "profile";
    BackendClient backend(url_);
    GameServicesSignIn signIn(url_, profile, "Device Player");
    // Declared after backend and signIn, so it is destroyed before them and its routine never
    // outlives the objects it points to.
    engine::World world;
    auto& login = world.createObject("Login").addComponent<LoginRoutine>();
    login.backend = &backend;
    login.signIn = &signIn;
    int frames = runUntil(world, [&] { return login.steps.size() == 2; });
    ASSERT_EQ(login.steps.size(), 2u) << server_->stderrText();
    ASSERT_TRUE(login.registered.ok) << login.registered.message;
    // The grant has to follow registration, and the flag is raised after the command has
    // succeeded, so the buy cannot run ahead of the coins. eva_2 takes all 120, which is why the
    // balance is later expected to be 0.
    ProgramResult grant = runProgram({"--data-dir", (dir_.path() / "data").string(), "admin", "grant-coins",
                                      signIn.localUserId(), "premiumCoin", "120"},
                                     dir_.path());
    ASSERT_EQ(grant.exitCode, 0) << grant.err;
    login.funded = true;
    frames += runUntil(world, [&] { return login.done; });
    ASSERT_TRUE(login.done) << "steps: " << login.steps.size() << "\n" << server_->stderrText();
    EXPECT_GT(frames, 3) << "the frame loop kept running while requests were out";
    ASSERT_TRUE(login.registered.ok) << login.registered.message;
    EXPECT_EQ(login.registered.result["loginResponse"], 0);
    EXPECT_EQ(login.registered.result["playerInfo"]["nickname"], "Device Player");
    ASSERT_TRUE(login.bought.ok);
    EXPECT_EQ(login.bought.result["player"]["premiumMoney"], 0);
    ASSERT_TRUE(login.ticket.ok);
    EXPECT_TRUE(login.ticket.result["ticket"].is_string());
    // rfind with position 0 can match at the very start and nowhere else, so this is a prefix
    // test. The port after the colon is left open.
    EXPECT_EQ(login.ticket.result["relay"].get<std::string>().rfind("127.0.0.1:", 0), 0u) << "the worker it names";
    EXPECT_EQ(login.time.result.get<std::string>().size(), 19u);

    // The account is kept owner-only in the profile directory and reused by the next run.
    struct stat st {};
    ASSERT_EQ(::stat((profile / GameServicesSignIn::kAccountFile).c_str(), &st), 0);
    // The mask drops the file-type bits that st_mode also carries and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::string id = signIn.localUserId();
    // Same profile directory, different name: the stored account wins, so both the id and the
    // first nickname come back and the new name is ignored.
    GameServicesSignIn again(url_, profile, "Ignored Name");
    ASSERT_TRUE(again.startSignIn());
    runUntil(world, [&] { return again.isInitialised() || again.failed(); });
    EXPECT_EQ(again.localUserId(), id);
    EXPECT_EQ(again.localUserName(), "Device Player");
}

TEST_F(BackendClientTest, FailuresAreOneClearValue) {
    BackendClient backend(url_);
    engine::World world;
    auto notLoggedIn = backend.call("WhoLoggedInFacet", "WhoIsLoggedIn");
    auto unknown = backend.call("LoginFacet", "Nothing");
    runUntil(world, [&] { return notLoggedIn.ready() && unknown.ready(); });
    // Stops the test if the deadline passed first, because value() below needs results that have
    // arrived.
    ASSERT_TRUE(notLoggedIn.ready() && unknown.ready());
    EXPECT_FALSE(notLoggedIn.value().ok);
    EXPECT_EQ(notLoggedIn.value().status, 403);
    EXPECT_EQ(notLoggedIn.value().errorCode, "not-logged-in");
    EXPECT_EQ(unknown.value().errorCode, "unknown-operation");

    // Nobody listening: no answer, promptly.
    server_->stop();
    BackendClient orphan(url_, 2.0);
    auto none = orphan.call("LoginFacet", "isUsernameGotTaken", {{"username", "x"}});
    runUntil(world, [&] { return none.ready(); });
    ASSERT_TRUE(none.ready());
    EXPECT_FALSE(none.value().ok);
    // Status 0 means that no HTTP reply came at all, as opposed to the 403 above, where the server
    // answered and named its own error code.
    EXPECT_EQ(none.value().status, 0);
    EXPECT_EQ(none.value().errorCode, "no-answer");

    GameServicesSignIn signIn(url_, dir_.path() / "p2", "Nobody");
    // Starting succeeds even with the server down. The failure shows up later through failed(),
    // and the user id stays empty.
    ASSERT_TRUE(signIn.startSignIn());
    runUntil(world, [&] { return signIn.isInitialised() || signIn.failed(); });
    EXPECT_TRUE(signIn.failed());
    EXPECT_EQ(signIn.localUserId(), "");
    // An address with an unsupported scheme is refused at once by startSignIn itself, with no need
    // to tick the world.
    EXPECT_FALSE(GameServicesSignIn("ftp://nowhere", dir_.path(), "x").startSignIn());
}

}  // namespace
}  // namespace dv::testing
