// The race scene's connection when things are not ready: no ticket from the backend (after the
// bounded retries) or no relay address - mended fault: it stayed on "Looking for Potential
// Games" for ever with one log line; now the disconnect screen says why and leads back to the
// menu - and the menu's connection still closing when the search starts.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/account/account_services.h"
#include "game/account/relay_ticket.h"
#include "services/backend/backend_client.h"
#include "unit/match/match_fixture.h"

namespace dv::testing {
namespace {

// Steps the cluster with a short sleep per step: a refused connection answers in real time.
bool runWithRealAnswers(MatchCluster& cluster, const std::function<bool()>& done) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        cluster.step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

TEST(ConnectionFailure, TheDisconnectScreenTellsWhyAndLeadsBackToTheMenu) {
    struct Case {
        const char* what;
        bool backendDown;  // the ticket calls go to a loopback port nobody listens on
        const char* reason;
        int ticketAttempts;
    };
    const Case cases[] = {
        {"no relay ticket", true, "The race server did not admit you.", game::kTicketAttempts},
        {"no relay address", false, "No race server is known.", 0},
    };
    for (const auto& k : cases) {
        MatchCluster cluster;
        cluster.beforeStart = [&](MatchClient& c) {
            if (k.backendDown)
                c.world->system<game::AccountServices>().client =
                    std::make_shared<services::BackendClient>("http://127.0.0.1:1", 2.0);
            else
                c.net->settings().address.clear();
        };
        auto& c = cluster.add({.nickname = "Lonely"});
        ASSERT_TRUE(runWithRealAnswers(cluster, [&] {
            return c.saw("match: Connection lost: " + std::string(k.what));
        })) << k.what;
        EXPECT_EQ(c.linesWith("no relay ticket (attempt").size(), static_cast<size_t>(k.ticketAttempts))
            << k.what;
        cluster.run(1.5);
        auto& match = c.match();
        ASSERT_TRUE(match.disconnectOverlay.get() && match.disconnectReason.get()) << k.what;
        EXPECT_TRUE(match.disconnectOverlay->isOpen()) << k.what;
        EXPECT_TRUE(match.disconnectOverlay->interactable) << k.what;
        EXPECT_EQ(match.disconnectReason->text, k.reason) << k.what;
        EXPECT_FALSE(c.inRoom()) << k.what;

        auto* back = c.world->find("DisconnectReturnButton");
        ASSERT_TRUE(back) << k.what;
        EXPECT_TRUE(back->getComponent<engine::Button>()->click()) << k.what;
        EXPECT_TRUE(cluster.runUntil([&] { return c.world->scenes().activeScene() == "LoadingScene"; }, 10))
            << k.what;
    }
}

// A connection the relay closes before admitting the player (on a lossy link a hello resent
// past the relay's door time is refused like a bad ticket) is tried again with a fresh ticket,
// a bounded number of times; then the disconnect screen says why.
TEST(ConnectionFailure, AConnectionClosedBeforeAdmissionIsTriedAgainABoundedNumberOfTimes) {
    struct Case {
        const char* what;
        int refusals;  // connections the relay refuses before the ticket is good again
        bool races;
    };
    const Case cases[] = {
        {"refused once", 1, true},
        {"refused every time", ::NetworkInitiate::kConnectAttempts, false},
    };
    for (const auto& k : cases) {
        MatchCluster cluster;
        std::string good;
        cluster.beforeStart = [&](MatchClient& c) {
            good = c.net->settings().ticket;
            c.net->settings().ticket = "not-a-ticket";
        };
        auto& c = cluster.add({.nickname = "Unlucky"});
        auto failed = [&] { return c.linesWith("match: Connection attempt").size(); };
        ASSERT_TRUE(cluster.runUntil([&] { return failed() >= 1 || c.saw("match: Connection lost"); }, 30)) << k.what;
        if (k.refusals == 1) c.net->settings().ticket = good;
        if (k.races) {
            EXPECT_TRUE(cluster.untilInRoom(c, 60)) << k.what;
            EXPECT_EQ(failed(), 1u) << k.what;
            EXPECT_FALSE(c.saw("match: Connection lost")) << k.what;
        } else {
            ASSERT_TRUE(cluster.runUntil([&] { return c.saw("match: Connection lost: ticket refused"); }, 60))
                << k.what;
            EXPECT_EQ(failed(), static_cast<size_t>(k.refusals - 1)) << k.what;
            EXPECT_FALSE(c.inRoom()) << k.what;
            cluster.run(1.5);
            EXPECT_TRUE(c.match().disconnectOverlay->isOpen()) << k.what;
        }
    }
}

// Mended fault: a connection still closing counted as one on its way, so the search never began
// (a slow link, or a headless run far ahead of real time).
TEST(ConnectionFailure, AConnectionStillClosingIsWaitedForAndTheSearchGoesOn) {
    MatchCluster cluster(1, {.latency = 2.0});  // the close takes seconds to be acknowledged
    auto& c = cluster.add({.nickname = "Hasty"}, "");
    ASSERT_TRUE(c.net->connectUsingSettings());
    ASSERT_TRUE(cluster.runUntil([&] { return c.net->isConnectedAndReady(); }, 30));
    c.net->disconnect();
    c.world->scenes().load("SampleScene1");
    cluster.run(1.5);  // the scene asks to connect while the old connection still closes
    ASSERT_EQ(c.net->state(), net::ClientState::Disconnecting);
    EXPECT_TRUE(cluster.untilInRoom(c, 60));
}

}  // namespace
}  // namespace dv::testing
