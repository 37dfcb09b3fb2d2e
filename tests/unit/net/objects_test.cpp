// Network objects: instantiation by template name, view ids, ownership, destruction, and what a
// leaving player takes with it.
#include <gtest/gtest.h>

#include "cluster.h"

using namespace dv;
using namespace dv::testing;
using net::RpcTarget;

namespace {

// Notes the view id its object had when it woke: ids must be set by then.
class Probe : public engine::Component {
  public:
    int idAtCreate = -1;
    bool mineAtCreate = false;
    void onCreate() override {
        // Needs a NetworkView on the same object, which the template adds before the Probe.
        auto* v = getComponent<net::NetworkView>();
        idAtCreate = v->viewId;
        mineAtCreate = v->isMine();
    }
};

// Sits on the child object, to show that a call reaches a view that is not at the root.
class Skin : public engine::Component, public net::RpcReceiver {
  public:
    std::vector<int> hits;
    void onCreate() override { rpc("Hit", &Skin::Hit); }
    void Hit(int n) { hits.push_back(n); }
};

// Each runner carries two views, root and child, so each instantiate uses up two view ids. Every
// world that should show runners has to register this.
void registerRunner(engine::World& w) {
    w.system<net::Network>().registerTemplate("Runner", [](engine::SceneObject& root) {
        root.addComponent<net::NetworkView>();
        root.addComponent<Probe>();
        auto& skin = root.world().createObject("Skin", &root);
        skin.addComponent<net::NetworkView>();
        skin.addComponent<Skin>();
    });
}

int countRunners(Client& c) {
    int n = 0;
    // Destroyed objects can still be in the list, so they are left out, as are inactive ones.
    for (auto& o : c.world->objects())
        if (!o->destroyed() && o->name() == "Runner" && o->activeInHierarchy()) ++n;
    return n;
}

// Returns null when the world has no such view, which the tests use to show that an object is
// gone.
engine::SceneObject* runnerWithView(Client& c, int viewId) {
    if (auto* v = c.net->findView(viewId)) return &v->gameObject();
    return nullptr;
}

}  // namespace

// View ids are the actor number × 1000 plus a counter. Ana is actor 1, so her first runner takes
// 1001 and its child 1002, her second starts at 1003, and bo's first is 2001.
TEST(NetworkObjects, InstantiateNumbersViewsPerOwnerAndBuildsCopiesEverywhere) {
    Cluster cl;
    cl.setup = registerRunner;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    cl.gather({&a, &b, &c}, "r");

    // The creator gets its own object back at once, without waiting for the relay, so its ids can
    // be checked before any step.
    engine::SceneObject* mine =
        a.net->instantiate("Runner", {0.65f, 0.072f, -8.2f}, engine::Quat::euler(0, 90, 0));
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->getComponent<net::NetworkView>()->viewId, 1001);
    EXPECT_EQ(mine->findChild("Skin")->getComponent<net::NetworkView>()->viewId, 1002);
    EXPECT_EQ(mine->getComponent<Probe>()->idAtCreate, 1001) << "ids are set before the object wakes";
    EXPECT_TRUE(mine->getComponent<Probe>()->mineAtCreate);
    EXPECT_EQ(a.net->instantiate("Runner", {}, {})->getComponent<net::NetworkView>()->viewId, 1003);
    ASSERT_NE(b.net->instantiate("Runner", {4.85f, 0, 0}, {}), nullptr);
    cl.run(0.2);

    // Two runners of ana's and one of bo's, the same in every world.
    for (Client* x : {&a, &b, &c}) EXPECT_EQ(countRunners(*x), 3) << x->user;
    // Cy created nothing, so this runner was built wholly from what came over the network.
    engine::SceneObject* copy = runnerWithView(c, 1001);
    ASSERT_NE(copy, nullptr);
    EXPECT_NEAR(copy->transform.position().x, 0.65f, 1e-5);
    EXPECT_NEAR(copy->transform.position().z, -8.2f, 1e-5);
    EXPECT_NEAR(copy->transform.eulerAngles().y, 90.0f, 1e-3);
    auto* copyView = copy->getComponent<net::NetworkView>();
    EXPECT_FALSE(copyView->isMine());
    EXPECT_EQ(copyView->ownerActorNr(), 1);
    EXPECT_EQ(copy->getComponent<Probe>()->idAtCreate, 1001);
    // The copy must already know at wake-up that it is not its own, not only after a later update.
    EXPECT_FALSE(copy->getComponent<Probe>()->mineAtCreate);
    EXPECT_EQ(runnerWithView(c, 2001)->getComponent<net::NetworkView>()->owner()->nickname, "bo");

    // A call on the child view of ana's runner, from bo, reaches that child everywhere.
    runnerWithView(b, 1002)->getComponent<net::NetworkView>()->RPC("Hit", RpcTarget::All, 3);
    cl.run(0.2);
    for (Client* x : {&a, &b, &c})
        EXPECT_EQ(runnerWithView(*x, 1002)->getComponent<Skin>()->hits, std::vector<int>{3});
}

// Ana's two runners have root ids 1001 and 1003. The first is destroyed before cy joins, so only
// the second may be rebuilt for the late joiner.
TEST(NetworkObjects, OnlyTheOwnerDestroysAndALateJoinerNeverSeesTheDead) {
    Cluster cl;
    cl.setup = registerRunner;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    cl.gather({&a, &b}, "r");
    engine::SceneObject* mine = a.net->instantiate("Runner", {}, {});
    a.net->instantiate("Runner", {1, 0, 0}, {});
    cl.run(0.2);

    EXPECT_FALSE(b.net->destroy(*runnerWithView(b, 1001)));
    // The refused destroy leaves exactly one error line on the caller's side.
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_TRUE(a.net->destroy(*mine));
    cl.run(0.2);
    EXPECT_EQ(countRunners(a), 1);
    EXPECT_EQ(countRunners(b), 1);
    // The view must be gone from bo's lookup too, not just the object from the count.
    EXPECT_EQ(runnerWithView(b, 1001), nullptr);

    c.net->joinRoom("r");
    ASSERT_TRUE(cl.runUntil([&] { return c.net->inRoom(); }));
    cl.run(0.2);
    EXPECT_EQ(countRunners(c), 1);
    // Checks which runner came, since a count of 1 would also fit the destroyed one.
    EXPECT_NE(runnerWithView(c, 1003), nullptr);
}

// Ana and bo each leave a buffered call and a runner behind. After bo leaves, dee joins and must
// receive only ana's half.
TEST(NetworkObjects, ALeavingPlayersObjectsAndBufferedCallsVanish) {
    Cluster cl;
    cl.setup = registerRunner;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    Client& d = cl.add("dee");
    cl.gather({&a, &b, &c}, "r");
    a.view->RPC("Say", RpcTarget::AllBufferedViaServer, "fromA");
    a.net->instantiate("Runner", {}, {});
    engine::SceneObject* bs = b.net->instantiate("Runner", {}, {});
    b.view->RPC("Say", RpcTarget::AllBufferedViaServer, "fromB");
    // This call is buffered for the child of bo's runner. If it outlived the runner, dee would get
    // a call for a view that does not exist.
    bs->findChild("Skin")->getComponent<net::NetworkView>()->RPC("Hit", RpcTarget::AllBuffered, 9);
    cl.run(0.3);
    EXPECT_EQ(countRunners(c), 2);

    b.net->leaveRoom();
    cl.run(0.3);
    // Both who stay must lose bo's runner and keep ana's.
    for (Client* x : {&a, &c}) {
        EXPECT_EQ(countRunners(*x), 1) << x->user;
        EXPECT_EQ(runnerWithView(*x, 2001), nullptr) << x->user;
    }
    EXPECT_EQ(countRunners(b), 0) << "leaving clears the leaver's world of network objects";

    d.net->joinRoom("r");
    ASSERT_TRUE(cl.runUntil([&] { return d.net->inRoom(); }));
    cl.run(0.3);
    EXPECT_EQ(d.rec->lines("Say"), std::vector<std::string>{"Say fromA"});
    EXPECT_EQ(countRunners(d), 1);
    EXPECT_NE(runnerWithView(d, 1001), nullptr);
    // The front of the list is read only when the check fails, so it is not touched while the list
    // is empty.
    EXPECT_TRUE(d.errors.empty()) << d.errors.front();
}

TEST(NetworkObjects, AnUnknownTemplateIsLoggedAndDropped) {
    Cluster cl;
    Client& a = cl.add("ana");
    // Registered on ana's world alone, not through setup, so that the two clients know different
    // templates.
    registerRunner(*a.world);
    Client& b = cl.add("bo");  // knows no templates
    cl.gather({&a, &b}, "r");
    // An unknown name fails at the caller with null and one error line.
    EXPECT_EQ(a.net->instantiate("Nothing", {}, {}), nullptr);
    ASSERT_EQ(a.errors.size(), 1u);
    a.net->instantiate("Runner", {}, {});
    cl.run(0.2);
    // Exactly one error, and it names Runner, so the failed "Nothing" call was not sent to bo.
    ASSERT_EQ(b.errors.size(), 1u);
    EXPECT_NE(b.errors[0].find("no template 'Runner'"), std::string::npos);
    EXPECT_EQ(countRunners(b), 0);
}
