// The message catalogue: its table, the refusals on the way out and the sender checks on the
// way in.
#include <gtest/gtest.h>

#include <set>

#include "game/networking/game_network_view.h"
#include "game/networking/message_catalogue.h"
#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;
using game::ViewKind;
using net::ArgType;
using net::RpcArg;
using net::RpcTarget;

namespace {
PlayerSetup player(const char* nickname) {
    PlayerSetup p;
    p.nickname = nickname;
    return p;
}

// Returns the view as its base type, whose sendRpc the tests use to send calls that the game's own
// RPC would refuse.
net::NetworkView& networkView(MatchClient& c) {
    return *c.world->find("Network")->getComponent<net::NetworkView>();
}
}  // namespace

TEST(Catalogue, EachCallHasOneRowPerViewAndTakeDamageDiffersByView) {
    // The key is method and view together, since one method name may have a row on two views, as
    // TakeDamage does.
    std::set<std::pair<std::string_view, ViewKind>> seen;
    for (const auto& row : game::remoteCalls()) {
        EXPECT_TRUE(seen.insert({row.method, row.view}).second) << row.method << " twice on one view";
        EXPECT_FALSE(row.receiver.empty()) << row.method;
        // The relay limits the length of a method name, so a longer one in the table could not be
        // sent.
        EXPECT_LE(row.method.size(), protocol::relay::kMaxMethodName) << row.method;
    }
    // The count is pinned: adding or removing a row means changing this number as well.
    EXPECT_EQ(seen.size(), 35u);
    // A lookup by name alone would be ambiguous. On a runner the call carries five arguments and
    // goes to Player_Controller, on the boss a single bool and goes to BossController.
    const auto* onRunner = game::findCall("TakeDamage", ViewKind::Runner);
    const auto* onBoss = game::findCall("TakeDamage", ViewKind::Boss);
    ASSERT_TRUE(onRunner && onBoss);
    EXPECT_EQ(onRunner->args.describe(), "(string, string, int, int, bool)");
    EXPECT_EQ(onBoss->args.describe(), "(bool)");
    EXPECT_EQ(onRunner->receiver, "Player_Controller");
    EXPECT_EQ(onBoss->receiver, "BossController");
}

TEST(Catalogue, OutgoingCallsMustMatchTheirRow) {
    // One attempted call; ok says whether checkOutgoing should let it pass.
    struct Case {
        const char* method;
        ViewKind view;
        RpcTarget target;
        std::vector<RpcArg> args;
        bool ok;
    };
    // The refused DeployCharacter cases each change one thing in the accepted first one: the
    // target, the type of the second argument (0.0f where an int belongs), the number of
    // arguments, or the view. The TakeDamage pair sends the same single bool to both views, and
    // only the boss has a row for that.
    const Case cases[] = {
        {"DeployCharacter",
         ViewKind::RunnerRoot,
         RpcTarget::AllBufferedViaServer,
         {std::string("eva"), 0},
         true},
        {"DeployCharacter", ViewKind::RunnerRoot, RpcTarget::All, {std::string("eva"), 0}, false},  // target
        {"DeployCharacter",
         ViewKind::RunnerRoot,
         RpcTarget::AllBufferedViaServer,
         {std::string("eva"), 0.0f},
         false},
        {"DeployCharacter",
         ViewKind::RunnerRoot,
         RpcTarget::AllBufferedViaServer,
         {std::string("eva")},
         false},
        {"DeployCharacter",
         ViewKind::Runner,
         RpcTarget::AllBufferedViaServer,
         {std::string("eva"), 0},
         false},  // view
        {"TakeDamage", ViewKind::Boss, RpcTarget::All, {true}, true},
        {"TakeDamage", ViewKind::Runner, RpcTarget::All, {true}, false},
        {"RemoteSpawnProjectile",
         ViewKind::Boss,
         RpcTarget::Others,
         {std::string("left"), 1.5f, 1001, 2},
         true},
        {"StopSendingBoss", ViewKind::Boss, RpcTarget::All, {}, false},  // a local call only
        {"Say", ViewKind::Network, RpcTarget::All, {std::string("hi")}, false},
    };
    for (const auto& c : cases) {
        // An empty result means the call is accepted; otherwise it holds the reason, which is
        // printed if the expectation fails.
        auto fault = game::checkOutgoing(c.method, c.view, c.target, c.args);
        EXPECT_EQ(!fault.has_value(), c.ok)
            << c.method << " on " << game::viewKindName(c.view) << ": " << fault.value_or("accepted");
    }
}

TEST(Catalogue, ARefusedCallNeverLeavesTheSender) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    auto& view = *a.world->find("Network")->getComponent<game::GameNetworkView>();
    // Only the target is wrong here, as the call takes no arguments.
    EXPECT_FALSE(view.RPC("StartSpawnProcess", RpcTarget::All)) << "the row says all via server, buffered";
    EXPECT_FALSE(view.RPC("RegisterIncomingPlayer", RpcTarget::AllBufferedViaServer, std::string("igor"),
                          std::string("X"), 0, 0, 1, 1, 1));  // one argument short
    // Gives a call that had slipped out time to reach both clients, so that the checks below mean
    // it was not sent.
    cl.run(0.5);
    EXPECT_FALSE(a.match().startSequenceRan());
    EXPECT_FALSE(b.match().startSequenceRan());
    // The two lines are the announcements of Anka and Bora. A third would mean the igor call got
    // through.
    EXPECT_EQ(b.linesWith("intro: contestant").size(), 2u);
    // One error for each of the two refused calls, logged on the client that tried to send them.
    EXPECT_EQ(a.errors.size(), 2u);
}

TEST(Catalogue, OnlyTheMasterStartsAndOnlyTheOwnerDressesItsRunner) {
    MatchCluster cl;
    // Runners have to exist before the start sequence, because the forged call below needs one to
    // aim at.
    cl.beforeStart = [](MatchClient& c) { c.match().autoSpawnPlayer = true; };
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    // Lets Anka's runner appear on Bora's client, where it is looked up next.
    cl.run(1.0);
    // A modified client sends what the catalogue gives to others, past its own checks.
    networkView(b).sendRpc("StartSpawnProcess", RpcTarget::AllBufferedViaServer, {});
    // View 1001 belongs to Anka, the first to join. Bora holds a copy of that runner without
    // owning it.
    auto* annaRunner = b.runnerWithView(1001);
    ASSERT_TRUE(annaRunner);
    annaRunner->gameObject().getComponent<net::NetworkView>()->sendRpc(
        "FillBotDetailsRemote", RpcTarget::AllBufferedViaServer,
        {std::string("Fake"), std::string("igor"), 0, 0});
    // And claims place 1 for itself.
    networkView(b).sendRpc("RegisterIncomingPlayer", RpcTarget::AllBufferedViaServer,
                           {std::string("igor"), std::string("Fake"), 0, 0, 99, 99, 1, false});
    cl.run(0.5);
    // Both clients are checked because each receiver judges the sender for itself. A call sent via
    // the server also comes back to Bora, so the refusal shows up in the forger's own log too.
    for (auto* c : {&a, &b}) {
        EXPECT_FALSE(c->match().startSequenceRan()) << c->setup.nickname;
        EXPECT_FALSE(c->runnerWithView(1001)->isBot) << c->setup.nickname;
        // The forged registration named place 1, which is playerList[0]; Anka must still be in it.
        EXPECT_EQ(c->intro().playerList[0]->playerNickname, "Anka") << c->setup.nickname;
        EXPECT_TRUE(c->saw("call StartSpawnProcess from actor 2 on Network refused")) << c->setup.nickname;
    }
    // The master's own start is not refused. (Its runner, spawned on joining here, is already
    // registered by the course, so the start itself is then ignored as for a running match.)
    a.match().DebugButton();
    // Time for the master's call to go through the relay and reach both clients before their logs
    // are searched.
    cl.run(1.0);
    for (auto* c : {&a, &b})
        EXPECT_FALSE(c->saw("call StartSpawnProcess from actor 1 on Network refused")) << c->setup.nickname;
}
