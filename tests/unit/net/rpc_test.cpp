// Remote calls: the six targets, the room buffer, dispatch by name and exact argument list.
#include <gtest/gtest.h>

#include "cluster.h"

using namespace dv;
using namespace dv::testing;
using net::RpcTarget;

namespace {

// A second receiver of "Say" on the same object.
class Echo : public engine::Component, public net::RpcReceiver {
  public:
    std::vector<std::string> heard;
    void onCreate() override { rpc("Say", &Echo::Say); }
    void Say(const std::string& s) { heard.push_back(s); }
};

// Same method name, different argument lists, on two views.
class RunnerLike : public engine::Component, public net::RpcReceiver {
  public:
    std::vector<std::string> hits;
    void onCreate() override { rpc("TakeDamage", &RunnerLike::TakeDamage); }
    void TakeDamage(std::string from, int skill) { hits.push_back(fmt::format("{} {}", from, skill)); }
};
// Takes the name RunnerLike also registers, but with a single bool, so the name alone cannot tell
// which of the two a call is meant for; the view it is sent on decides.
class BossLike : public engine::Component, public net::RpcReceiver {
  public:
    std::vector<bool> hits;
    void onCreate() override { rpc("TakeDamage", &BossLike::TakeDamage); }
    void TakeDamage(bool ultimate) { hits.push_back(ultimate); }
};

// Builds one end of a scene view in one client's world. A test calls it once per client with the
// same viewId, since that number ties a call sent on one client to the object on the other.
template <typename T>
T& sceneViewWith(Client& c, int viewId, const char* name) {
    auto& o = c.world->createObject(name);
    o.addComponent<net::NetworkView>().viewId = viewId;
    return o.addComponent<T>();
}

}  // namespace

TEST(RemoteCalls, BufferedCallsReachALateJoinerInOrderBeforeAnythingNewer) {
    Cluster cl(3, {0.02, 0.03, 0.2});
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    // Only ana enters the room; bo and cy are added but stay outside, so they can join late.
    cl.gather({&a}, "r");
    a.view->RPC("Say", RpcTarget::AllBufferedViaServer, "b1");
    a.view->RPC("Say", RpcTarget::OthersBuffered, "b2");
    a.view->RPC("Say", RpcTarget::AllBuffered, "b3");
    a.view->RPC("Say", RpcTarget::Others, "gone");
    a.view->RPC("Say", RpcTarget::AllViaServer, "gone too");
    cl.run(0.3);
    // b3 comes first because AllBuffered runs on the sender inside the RPC call, while b1, though
    // sent earlier, has to come back from the relay. b2 and "gone" went to the others only, so ana
    // never runs them.
    EXPECT_EQ(a.rec->lines("Say"), (std::vector<std::string>{"Say b3", "Say b1", "Say gone too"}));

    // While the master keeps calling every frame, bo joins.
    cl.runUntil([&] { return b.net->isConnectedAndReady() && c.net->isConnectedAndReady(); });
    b.net->joinRoom("r");
    bool greeted = false;
    for (int i = 0; i < 40; ++i) {
        a.view->RPC("Say", RpcTarget::AllViaServer, fmt::format("tick{}", i));
        if (b.net->inRoom() && !greeted) {
            b.view->RPC("Say", RpcTarget::AllBufferedViaServer, "hiB");
            greeted = true;
        }
        cl.step();
    }
    cl.run(0.5);
    auto says = b.rec->lines("Say");
    ASSERT_GE(says.size(), 5u);
    // The buffer replays in the order of sending, so b3 is last here although ana ran it first;
    // the two unbuffered calls are absent.
    EXPECT_EQ(std::vector<std::string>(says.begin(), says.begin() + 3),
              (std::vector<std::string>{"Say b1", "Say b2", "Say b3"}));
    // After the buffer, the ticks run on without a gap from the first one bo saw.
    int expect = -1;
    // Starts past the three buffered lines. bo's own greeting may land between any two ticks, so
    // it is passed over without touching the count.
    for (std::size_t i = 3; i < says.size(); ++i) {
        if (says[i] == "Say hiB") continue;
        // "Say tick" is eight characters, so "Say tick12" yields 12.
        int n = std::stoi(says[i].substr(8));
        // -1 means no tick seen yet: which tick bo sees first depends on when its join completes,
        // so the first one only sets the starting point.
        if (expect >= 0) {
            EXPECT_EQ(n, expect) << "after " << says[i - 1];
        }
        expect = n + 1;
    }
    // The last tick sent is 39, so the count must end at 40; this also fails when no tick arrived
    // and the count is still -1.
    EXPECT_EQ(expect, 40);

    c.net->joinRoom("r");
    ASSERT_TRUE(cl.runUntil([&] { return c.net->inRoom(); }));
    cl.run(0.3);
    EXPECT_EQ(c.rec->lines("Say"), (std::vector<std::string>{"Say b1", "Say b2", "Say b3", "Say hiB"}));
}

TEST(RemoteCalls, AllRunsOnTheSenderAtOnceViaServerRunsEverywhereInOneOrder) {
    Cluster cl(5, {0.02, 0.04});
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    cl.gather({&a, &b, &c}, "r");

    a.view->RPC("Say", RpcTarget::All, "now");
    EXPECT_EQ(a.rec->log.back(), "Say now") << "ran before any step";
    b.view->RPC("Say", RpcTarget::Others, "not on bo");
    for (int round = 0; round < 5; ++round) {
        a.view->RPC("Say", RpcTarget::AllViaServer, fmt::format("a{}", round));
        b.view->RPC("Say", RpcTarget::AllViaServer, fmt::format("b{}", round));
        c.view->RPC("Say", RpcTarget::AllViaServer, fmt::format("c{}", round));
        EXPECT_NE(a.rec->log.back(), fmt::format("Say a{}", round)) << "via server waits for the relay";
        cl.step();
    }
    cl.run(0.5);
    // Keeps the round calls only: "Say a0" is six characters with a digit at index 5, whereas "Say
    // now" is seven and "Say not on bo" longer.
    auto viaServer = [](const Client& x) {
        std::vector<std::string> out;
        for (auto& l : x.rec->lines("Say "))
            if (l.size() == 6 && l[5] >= '0' && l[5] <= '9') out.push_back(l);
        return out;
    };
    // Five rounds of three senders make 15. Checked first, since the comparisons below would also
    // hold for three empty lists.
    ASSERT_EQ(viaServer(a).size(), 15u);
    EXPECT_EQ(viaServer(a), viaServer(b));
    EXPECT_EQ(viaServer(a), viaServer(c));
    EXPECT_TRUE(b.rec->saw("Say now"));
    EXPECT_FALSE(b.rec->saw("Say not on bo"));
    EXPECT_TRUE(c.rec->saw("Say not on bo"));
}

TEST(RemoteCalls, CallsFromOneSenderKeepTheirOrderThroughLossAndJitter) {
    Cluster cl(11, {0.03, 0.05, 0.25});
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    cl.gather({&a, &b}, "r");
    for (int i = 0; i < 200; ++i) {
        a.view->RPC("Score", RpcTarget::Others, i, 1.0f);
        // Steps after calls 0, 7, 14 and so on, so up to seven calls pile up within one frame and
        // order has to hold inside a frame as well as across frames.
        if (i % 7 == 0) cl.step();
    }
    cl.run(2.0);
    auto got = b.rec->lines("Score");
    ASSERT_EQ(got.size(), 200u);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(got[i], fmt::format("Score {} 1", i));
}

TEST(RemoteCalls, DispatchNeedsTheNameAndTheExactArgumentList) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    auto& echo = b.view->gameObject().addComponent<Echo>();
    auto& runner = sceneViewWith<RunnerLike>(b, 7, "Runner");
    auto& boss = sceneViewWith<BossLike>(b, 8, "Boss");
    sceneViewWith<RunnerLike>(a, 7, "Runner");
    auto& aBoss = sceneViewWith<BossLike>(a, 8, "Boss");
    auto& goneOnBo = sceneViewWith<BossLike>(b, 10, "GoneBoss");
    auto& goneOnAna = sceneViewWith<BossLike>(a, 10, "GoneBoss");
    // On bo the boss has not entered yet: its object is inactive and its receivers not awake.
    auto& waiting = b.world->createObject("WaitingBoss");
    // Switched off before the components go on, so that BossLike is not woken while being added.
    waiting.setActive(false);
    waiting.addComponent<net::NetworkView>().viewId = 11;
    waiting.addComponent<BossLike>();
    auto& waitingOnAna = sceneViewWith<BossLike>(a, 11, "WaitingBoss");
    auto& only = a.world->createObject("OnlyOnAna");
    only.addComponent<net::NetworkView>().viewId = 9;
    cl.gather({&a, &b}, "r");

    struct Case {
        const char* what;
        std::function<void()> send;
        std::string recorded;   // what bo's Recorder logs, "" for nothing
        std::string errorPart;  // what bo's error line says, "" for no error
    };
    // The cases share one cluster and run in this order; the lambdas capture by reference, so each
    // acts on the worlds as the earlier ones left them.
    const Case cases[] = {
        {"exact list", [&] { a.view->RPC("Score", RpcTarget::Others, 5, 1.5f); }, "Score 5 1.5", ""},
        {"all four types", [&] { a.view->RPC("Mixed", RpcTarget::Others, "s", 7, 0.25f, true); },
         "Mixed s 7 0.25 true", ""},
        {"an argument short", [&] { a.view->RPC("Score", RpcTarget::Others, 5); }, "",
         "no method takes these arguments"},
        {"int for float", [&] { a.view->RPC("Score", RpcTarget::Others, 5, 2); }, "",
         "no method takes these arguments"},
        {"unknown name", [&] { a.view->RPC("Nope", RpcTarget::Others); }, "", "no method of that name"},
        {"view missing here",
         [&] { only.getComponent<net::NetworkView>()->RPC("Say", RpcTarget::Others, "x"); }, "",
         "no such view here"},
        {"view destroyed here a moment ago",  // the call was under way when bo's object went
         [&] {
             // Destroyed right before the send, so bo had view 10 until then. Such a call is
             // passed over in silence, whereas view 9, which bo never had, is an error.
             b.world->destroy(goneOnBo.gameObject());
             goneOnAna.gameObject().getComponent<net::NetworkView>()->RPC("TakeDamage", RpcTarget::Others, true);
         },
         "", ""},
        {"object not in play here yet",
         [&] { waitingOnAna.gameObject().getComponent<net::NetworkView>()->RPC("TakeDamage", RpcTarget::Others, true); },
         "", ""},
    };
    for (const auto& k : cases) {
        b.errors.clear();
        // The size taken before sending separates a line this case logged from the last line of an
        // earlier case.
        auto before = b.rec->log.size();
        k.send();
        cl.run(0.1);
        std::string got = b.rec->log.size() > before ? b.rec->log.back() : "";
        EXPECT_EQ(got, k.recorded) << k.what;
        if (k.errorPart.empty()) {
            EXPECT_TRUE(b.errors.empty()) << k.what << ": " << (b.errors.empty() ? "" : b.errors[0]);
        } else {
            ASSERT_EQ(b.errors.size(), 1u) << k.what;
            EXPECT_NE(b.errors[0].find(k.errorPart), std::string::npos) << k.what << ": " << b.errors[0];
        }
    }

    b.errors.clear();
    a.view->RPC("Say", RpcTarget::Others, "both");
    aBoss.gameObject().getComponent<net::NetworkView>()->RPC("TakeDamage", RpcTarget::Others, true);
    cl.run(0.1);
    EXPECT_EQ(b.rec->log.back(), "Say both");
    // Exactly one entry also shows that the earlier "Say" on view 9 did not reach this object.
    EXPECT_EQ(echo.heard, std::vector<std::string>{"both"}) << "every receiver of the name runs";
    EXPECT_EQ(boss.hits, std::vector<bool>{true});
    EXPECT_TRUE(runner.hits.empty()) << "a call goes only to the view it is sent on";
    EXPECT_TRUE(b.errors.empty());
}

// A call with text its readers would refuse never leaves the sender: it says why, runs nowhere
// (not even on the sender for "all"), and nothing malformed reaches the relay.
TEST(RemoteCalls, ACallWithTextNoReaderAcceptsIsNotSentAndSaysWhy) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    cl.gather({&a, &b}, "r");
    auto droppedBefore = cl.relay.core().stats().dropped;
    // Three ways to break UTF-8: a byte that never occurs in it, an overlong form, and a
    // three-byte sequence missing its last byte.
    for (const char* text : {"bad\xFF", "\xC0\x80", "cut\xE2\x82"}) {
        a.errors.clear();
        a.view->RPC("Say", RpcTarget::All, std::string(text));
        cl.run(0.1);
        ASSERT_EQ(a.errors.size(), 1u) << text;
        EXPECT_NE(a.errors[0].find("not UTF-8"), std::string::npos) << a.errors[0];
        EXPECT_TRUE(a.rec->lines("Say").empty()) << text;
        EXPECT_TRUE(b.rec->lines("Say").empty()) << text;
    }
    EXPECT_EQ(cl.relay.core().stats().dropped, droppedBefore) << "the relay was sent what it refuses";
    // Valid multi-byte text goes through, so it is malformed bytes that are refused, not
    // everything outside ASCII; it also shows that the sender still works after refusals.
    a.view->RPC("Say", RpcTarget::All, "Çiğdem");
    cl.run(0.1);
    EXPECT_EQ(b.rec->lines("Say"), std::vector<std::string>{"Say Çiğdem"});
}
