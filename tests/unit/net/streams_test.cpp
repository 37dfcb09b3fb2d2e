// Observed streams: written by the owner at the send rate, read in order with stale ones
// dropped, and the transform-sync observer that keeps copies in step.
#include <gtest/gtest.h>

#include <cmath>

#include "cluster.h"
#include "services/net/transform_sync.h"

using namespace dv;
using namespace dv::testing;

namespace {

// Writes a rising number; copies keep what they read.
class Counter : public engine::Component, public net::StreamObserver {
  public:
    int written = 0;
    std::vector<int> read;
    void onStart() override { getComponent<net::NetworkView>()->addObserved(*this); }
    // Serves both directions. The first value sent is 1, because written is raised before it is
    // sent; a copy appends a value when receiveNext yields an int and otherwise leaves its list
    // alone.
    void onSerializeView(net::ViewStream& s) override {
        if (s.isWriting()) {
            s.sendNext(++written);
        } else if (auto v = s.receiveNext<int>()) {
            read.push_back(*v);
        }
    }
};

// Writes a value its readers ignore; it must not shift the next observer's values.
class Mute : public engine::Component, public net::StreamObserver {
  public:
    void onStart() override { getComponent<net::NetworkView>()->addObserved(*this); }
    void onSerializeView(net::ViewStream& s) override {
        if (s.isWriting()) s.sendNext(std::string("ignored"));
    }
};

class Walker : public engine::Component {
  public:
    float speed = 7;
    void onFrame() override {
        // Moves the owner's object alone, so a copy's motion comes from TransformSync and can be
        // measured against the owner's.
        if (getComponent<net::NetworkView>()->isMine())
            transform().translate({0, 0, speed * clock().deltaTime()});
    }
};

// Set as cl.setup before the clients are added, so that each of them can build Ball and Mover by
// name. Ball carries Mute and Counter on one view, which puts an unread string into the same
// stream as the number the tests check.
void registerTemplates(engine::World& w) {
    auto& net = w.system<net::Network>();
    net.registerTemplate("Ball", [](engine::SceneObject& root) {
        root.addComponent<net::NetworkView>();
        root.addComponent<Mute>();
        root.addComponent<Counter>();
    });
    net.registerTemplate("Mover", [](engine::SceneObject& root) {
        root.addComponent<net::NetworkView>();
        root.addComponent<Walker>();
        root.addComponent<net::TransformSync>();
    });
}

// Finds the T on client c's object for that view id, or null when c has no such view or the object
// has no T. In these tests 1001 is ana's first instantiated object and 1002 her second.
template <typename T>
T* copyOf(Client& c, int viewId) {
    auto* v = c.net->findView(viewId);
    return v ? v->gameObject().getComponent<T>() : nullptr;
}

}  // namespace

TEST(Streams, WrittenAtTheSendRateReadInOrderStaleOnesDropped) {
    // Jitter larger than the send interval reorders; duplicates repeat; the sequenced channel is
    // off so the client layer itself must drop what is stale.
    protocol::LinkConditions bad{0.03, 0.25, 0.1, 0.3, 0.05, false};
    Cluster cl(21, bad);
    cl.setup = registerTemplates;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    cl.gather({&a, &b}, "r");
    auto* ball = a.net->instantiate("Ball", {}, {});
    ASSERT_NE(ball, nullptr);
    cl.run(2.0);
    int written = ball->getComponent<Counter>()->written;
    // Two seconds at 10 writes per second give 20, with one either way for where the first write
    // falls.
    EXPECT_GE(written, 19);
    EXPECT_LE(written, 21) << "10 per second by default";

    Counter* copy = copyOf<Counter>(b, 1001);
    ASSERT_NE(copy, nullptr);
    ASSERT_GE(copy->read.size(), 8u);
    // Strictly less, so a repeated value fails as well as a late one: 3, 5, 5 and 3, 5, 4 would
    // both be caught.
    for (std::size_t i = 1; i < copy->read.size(); ++i)
        EXPECT_LT(copy->read[i - 1], copy->read[i]) << "at " << i;
    EXPECT_LT(copy->read.size(), static_cast<std::size_t>(written))
        << "this much jitter must have made some stale";
    EXPECT_EQ(ball->getComponent<Counter>()->read.size(), 0u) << "the owner reads nothing";
}

TEST(Streams, SceneViewsStreamFromTheMaster) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    std::vector<Counter*> counters;
    // The counters are in place before the room is joined. This view belongs to the scene and not
    // to a player, so the master is the one who writes it.
    for (Client* x : {&a, &b, &c}) counters.push_back(&x->view->gameObject().addComponent<Counter>());
    cl.gather({&a, &b, &c}, "r");
    cl.run(1.0);
    EXPECT_GT(counters[0]->written, 5);
    EXPECT_EQ(counters[1]->written, 0);
    EXPECT_GT(counters[2]->read.size(), 5u);

    // Ana is master until here. Her leaving hands the view to bo, whose own counter has stayed at
    // 0 and now starts.
    a.net->leaveRoom();
    cl.run(1.0);
    EXPECT_GT(counters[1]->written, 5) << "bo is master now";
    // bo counts from 1 again, below what ana had sent: a new writer is not stale.
    EXPECT_LE(counters[2]->read.back(), counters[1]->written);
    // Allows for two numbers still on the way: if bo has written 10, the last one cy read must be
    // 8, 9 or 10.
    EXPECT_GE(counters[2]->read.back(), counters[1]->written - 2) << "cy reads bo's stream";
}

TEST(Streams, TransformSyncKeepsCopiesInStep) {
    // Three seeds, so that the limits do not hang on one lucky pattern of loss and jitter.
    for (std::uint64_t seed : {5, 6, 7}) {
        Cluster cl(seed, {0.05, 0.02, 0.05});
        cl.setup = registerTemplates;
        Client& a = cl.add("ana");
        Client& b = cl.add("bo");
        cl.gather({&a, &b}, "r");
        auto* mover = a.net->instantiate("Mover", {2, 0, 0}, {});
        ASSERT_NE(mover, nullptr);
        // Lets the object reach bo and the first reports arrive before anything is measured.
        cl.run(0.5);
        auto* copy = copyOf<net::TransformSync>(b, 1001);
        ASSERT_NE(copy, nullptr);
        ASSERT_TRUE(copy->hasReceived());

        // At 7 m/s, 100-140 ms from owner to copy, one report in ten lost on the way: the copy
        // stays close and moves without jumps (showing the last report would trail by 1.7 m).
        float worst = 0, biggestStep = 0;
        // Starts from the copy's present place, so the first step measured is one frame's motion
        // and not the distance from zero.
        float last = copy->transform().position().z;
        for (int i = 0; i < 180; ++i) {
            cl.step();
            float owner = mover->transform.position().z;
            float here = copy->transform().position().z;
            worst = std::max(worst, std::fabs(owner - here));
            biggestStep = std::max(biggestStep, std::fabs(here - last));
            last = here;
        }
        // In 100 ms the owner covers 0.7 m, so a copy that merely showed each report on arrival
        // would break this limit; it has to run ahead of what it received.
        EXPECT_LT(worst, 0.5f) << "seed " << seed;
        EXPECT_LT(biggestStep, 0.25f) << "seed " << seed;
        EXPECT_NEAR(copy->velocity().z, 7.0f, 0.5f) << "seed " << seed;
        // Walker moves along z alone, so x must still be the 2 given to instantiate.
        EXPECT_NEAR(copy->transform().position().x, 2.0f, 1e-4) << "seed " << seed;

        // A gap too wide to smooth away: at the 0.25 m a frame allowed above, 50 m would take 200
        // frames.
        mover->transform.setPosition(mover->transform.position() + engine::Vec3{0, 0, 50});
        cl.run(0.5);
        EXPECT_LT(std::fabs(mover->transform.position().z - copy->transform().position().z), 0.5f)
            << "seed " << seed << ": far off, the copy jumps";
    }
}

TEST(Streams, TheSameSeedRunsTheSameWay) {
    auto scenario = [](std::uint64_t seed) {
        Cluster cl(seed, {0.03, 0.05, 0.2, 0.2, 0.05, false});
        cl.setup = registerTemplates;
        Client& a = cl.add("ana");
        Client& b = cl.add("bo");
        Client& c = cl.add("cy");
        cl.gather({&a, &b, &c}, "r");
        a.net->instantiate("Mover", {}, {});
        a.net->instantiate("Ball", {}, {});
        for (int i = 0; i < 60; ++i) {
            b.view->RPC("Say", net::RpcTarget::AllViaServer, fmt::format("b{}", i));
            c.view->RPC("Say", net::RpcTarget::AllViaServer, fmt::format("c{}", i));
            cl.step();
        }
        cl.run(0.5);
        // Joins three sides of the run: ana's log for the calls, cy's reads of the Ball (1002) for
        // the stream, and bo's z of the Mover (1001) for the sync. fmt prints a float with enough
        // digits to tell different values apart, so even a small drift shows.
        std::string trace;
        for (auto& l : a.rec->log) trace += l + "\n";
        for (int v : copyOf<Counter>(c, 1002)->read) trace += std::to_string(v) + ",";
        trace += fmt::format("\n{}", copyOf<net::TransformSync>(b, 1001)->transform().position().z);
        return trace;
    };
    EXPECT_EQ(scenario(9), scenario(9));
    // Guards the check above, which a trace that ignored the seed would also pass.
    EXPECT_NE(scenario(9), scenario(10)) << "the seed matters";
}
