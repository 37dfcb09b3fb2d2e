// Bot identities and the dressing of runners: the draws, DeployCharacter once, and late joiners
// dressing every runner the same way as everyone else.
#include <gtest/gtest.h>

#include <set>

#include "game/networking/bot_data_container.h"
#include "game/networking/game_network_view.h"
#include "game/networking/match_data.h"
#include "game/match/runner_template.h"
#include "game/networking/skin_controller.h"
#include "game/player/player_controller.h"
#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
PlayerSetup player(const char* nickname, const char* character = "eva", int skin = 0) {
    PlayerSetup p;
    p.nickname = nickname;
    p.character = character;
    p.skin = skin;
    return p;
}

// True once this client has its own runner. Until then runners() may be empty, so the tests check
// this before calling front().
bool spawned(const MatchClient& c) {
    return NetworkInitiate::localPlayer(*c.world).get() != nullptr;
}

// Keyed by view id, which is the same for a runner on each client, so two clients compare equal
// whatever order they list their runners in.
std::map<int, Dressing> dressings(const MatchClient& c) {
    std::map<int, Dressing> out;
    for (auto* r : c.runners())
        out[r->gameObject().getComponent<game::GameNetworkView>()->viewId] = dressingOf(*r);
    return out;
}
}  // namespace

TEST(BotIdentity, DrawsStayInTheirRangesAndReachBothEnds) {
    engine::World world;
    auto& data = world.createObject("bots").addComponent<BotDataContainer>();
    data.characterName = {"igor", "lily", "nobody"};
    data.botUsername = {"A", "B"};
    // The fixed seed keeps the draws the same between runs. With 4000 of them, missing one of 25
    // equally likely ranks is practically impossible.
    engine::Random random(42);
    std::set<int> ranks, wins, dogtags, skins;
    std::set<std::string> characters;
    // Gathered in a flag so that a fault gives one failure instead of one for each draw of this
    // name.
    bool unknownGotSkin0 = true;
    for (int i = 0; i < 4000; ++i) {
        // The 6 is the number of dogtags, giving 0 to 5. The callback answers how many skins a key
        // has: 3 for igor, 2 for lily and 0 for a name it does not know.
        auto bot = game::drawBotIdentity(random, data, 6, [](std::string_view key) {
            return key == "igor" ? 3 : key == "lily" ? 2 : 0;
        });
        ranks.insert(bot.rank);
        wins.insert(bot.wins);
        dogtags.insert(bot.dogtagNumber);
        characters.insert(bot.characterName);
        // The unknown name's zeros are kept out of skins; otherwise they would hide that the known
        // characters never draw skin 0.
        if (bot.characterName == "nobody") {
            unknownGotSkin0 = unknownGotSkin0 && bot.skinNumber == 0;
        } else {
            skins.insert(bot.skinNumber);
        }
        if (bot.characterName == "lily") {
            EXPECT_LT(bot.skinNumber, 2);
        }
    }
    EXPECT_EQ(*ranks.begin(), 5);
    EXPECT_EQ(*ranks.rbegin(), 29);
    // 5 to 29 inclusive is 25 values, so together with the two ends this shows there is no gap.
    // For wins and dogtags only the ends are checked.
    EXPECT_EQ(ranks.size(), 25u);
    EXPECT_EQ(*wins.begin(), 1);
    EXPECT_EQ(*wins.rbegin(), 19);
    EXPECT_EQ(*dogtags.begin(), 0);
    EXPECT_EQ(*dogtags.rbegin(), 5);
    // igor supplies 0 to 2 and lily 0 to 1, so skin 2 can only come from igor.
    EXPECT_EQ(skins, (std::set<int>{0, 1, 2}));
    EXPECT_EQ(characters.size(), 3u);
    EXPECT_TRUE(unknownGotSkin0) << "a key outside the six has no skins to draw from";
}

TEST(Dressing, ASecondDeployChangesNothingAndBadArgumentsDressNothing) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka", "dwayne", 2));
    ASSERT_TRUE(cl.untilInRoom(a));
    a.match().DebugButton();  // start alone, without bots
    // The order inside the condition matters: front() may be taken only once spawned() has found a
    // runner.
    ASSERT_TRUE(
        cl.runUntil([&] { return spawned(a) && dressingOf(*a.runners().front()).skin == "dwayne_2"; }, 30));
    PlayerModelAssigner& runner = *a.runners().front();
    EXPECT_EQ(dressingOf(runner), (Dressing{"dwayne", "dwayne_2", false}));
    // Searched through the children because the controller sits on the model or on its skins,
    // depending on the layout.
    EXPECT_TRUE(runner.gameObject().findChild("dwayne")->getComponentInChildren<Player_Controller>());

    // The second deploy is tried both ways, as a direct call and as a remote call that returns
    // through the server; the run below lets the latter arrive.
    runner.DeployCharacter("igor", 1);
    runner.gameObject().getComponent<game::GameNetworkView>()->RPC(
        "DeployCharacter", net::RpcTarget::AllBufferedViaServer, std::string("lily"), 0);
    cl.run(0.5);
    EXPECT_EQ(dressingOf(runner), (Dressing{"dwayne", "dwayne_2", false}));
    // Counted separately, so that a second model switched on beside the first is caught too.
    int activeModels = 0;
    for (auto& m : runner.playerMasterPrefabs) activeModels += m->activeSelf() ? 1 : 0;
    EXPECT_EQ(activeModels, 1);

    // Undressed runners refuse what they do not have, and stay undressed.
    struct Case {
        const char* character;
        int skin;
    };
    // One number above taiga's skins and one below zero.
    const Case bad[] = {{"taiga", 3}, {"taiga", -1}};
    for (const auto& c : bad) {
        auto& probe = a.world->createObject("probe");
        probe.setActive(false);
        game::RunnerLayout layout = game::RunnerLayout::from(a.world->system<game::MatchData>());
        game::buildRunner(probe, layout);
        auto* assigner = probe.getComponent<PlayerModelAssigner>();
        assigner->DeployCharacter(c.character, c.skin);
        // A refusal must not use up the one deploy a runner gets: neither mark is set, and the
        // valid call that follows still dresses it as taiga skin 1.
        EXPECT_FALSE(assigner->hasEnabled) << c.character << " " << c.skin;
        EXPECT_FALSE(assigner->spawnedMaster) << c.character << " " << c.skin;
        assigner->DeployCharacter("taiga", 1);
        EXPECT_EQ(dressingOf(*assigner).skin, "taiga_1") << "a refused call leaves the runner dressable";
        // Destroyed at the end of each pass so that the next probe does not share the world with
        // this one.
        a.world->destroy(probe);
    }
}

// A key stored by an older build ("yakuza", "sporcu_erkek") or edited by hand dresses the runner
// as "eva" skin 0, on the owner's announcement and on a remote call alike.
TEST(Dressing, AKeyTheGameDoesNotKnowIsDressedAsEva) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka", "sporcu_erkek", 2));
    ASSERT_TRUE(cl.untilInRoom(a));
    a.match().DebugButton();
    ASSERT_TRUE(cl.runUntil([&] { return spawned(a) && a.runners().front()->hasEnabled; }, 30));
    // The skin asked for was 2. It is dropped together with the key, so eva appears in skin 0 and
    // not in skin 2.
    EXPECT_EQ(dressingOf(*a.runners().front()), (Dressing{"eva", "eva_0", false}));
    auto intro = a.linesWith("intro: contestant 1");
    ASSERT_EQ(intro.size(), 1u);
    EXPECT_NE(intro[0].find("Anka as eva skin 0"), std::string::npos) << intro[0];

    struct Case {
        const char* character;
        int skin;
    };
    for (const auto& c : {Case{"yakuza", 1}, Case{"", 0}, Case{"is_kadini", 2}}) {
        auto& probe = a.world->createObject("probe");
        probe.setActive(false);
        game::buildRunner(probe, game::RunnerLayout::from(a.world->system<game::MatchData>()));
        auto* assigner = probe.getComponent<PlayerModelAssigner>();
        // Called directly, which stands for the receiving side of the remote call. Unlike a bad
        // skin of a known character, an unknown key is not refused but replaced.
        assigner->DeployCharacter(c.character, c.skin);
        EXPECT_EQ(dressingOf(*assigner), (Dressing{"eva", "eva_0", false})) << c.character;
        a.world->destroy(probe);
    }
}

TEST(Dressing, EveryClientDressesEveryRunnerAlikeOnAGoodOrAPoorLink) {
    protocol::LinkConditions poor;
    poor.latency = 0.04;
    poor.jitter = 0.03;
    poor.loss = 0.1;
    poor.duplicate = 0.05;
    // The first pass uses default conditions, the second loses and repeats packets. The expected
    // result is the same, so neither a lost nor a repeated deploy may show.
    for (const auto& link : {protocol::LinkConditions{}, poor}) {
        MatchCluster cl(3, link);
        MatchClient& a = cl.add(player("Anka", "igor", 1));
        // Each player is in the room before the next is added. That fixes the join order, and with
        // it view ids 1001, 2001 and 3001 for Anka, Bora and Cem.
        ASSERT_TRUE(cl.untilInRoom(a));
        MatchClient& b = cl.add(player("Bora", "mary", 2));
        ASSERT_TRUE(cl.untilInRoom(b));
        MatchClient& c = cl.add(player("Cem", "taiga", 0));
        ASSERT_TRUE(cl.untilInRoom(c));
        cl.run(0.2);
        // The late joiner heard every earlier announcement before its own.
        auto order = c.linesWith("intro: contestant");
        ASSERT_EQ(order.size(), 3u);
        EXPECT_NE(order[0].find("Anka"), std::string::npos);
        EXPECT_NE(order[1].find("Bora"), std::string::npos);
        EXPECT_NE(order[2].find("Cem"), std::string::npos);

        ASSERT_TRUE(cl.runUntil([&] { return spawned(a) && spawned(b) && spawned(c); }, 20));
        // The wait above covers only each client's own runner; this second lets the copies of the
        // others arrive and be dressed.
        cl.run(1.0);
        auto want = std::map<int, Dressing>{{1001, {"igor", "igor_1", false}},
                                            {2001, {"mary", "mary_2", false}},
                                            {3001, {"taiga", "taiga_0", false}}};
        // Whole maps are compared, so a missing or additional runner fails as well as a wrongly
        // dressed one.
        for (auto* client : {&a, &b, &c}) EXPECT_EQ(dressings(*client), want) << client->setup.nickname;
        // The runner names "taiga" as "yakuza".
        EXPECT_EQ(
            c.runnerWithView(3001)->gameObject().getComponentInChildren<Player_Controller>()->character_name,
            "yakuza");
    }
}

TEST(Dressing, AClientJoiningAfterRunnersExistDressesThemFromTheBufferedCalls) {
    MatchCluster cl;
    // Runners spawned on joining (the component's default) are in the room before a late joiner.
    cl.beforeStart = [](MatchClient& c) { c.match().autoSpawnPlayer = true; };
    MatchClient& a = cl.add(player("Anka", "lily", 2));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora", "eva", 1));
    ASSERT_TRUE(cl.untilInRoom(b));
    // Leaves time for the first two runners to be spawned and dressed before Cem joins.
    cl.run(1.0);
    MatchClient& c = cl.add(player("Cem", "igor", 0));
    ASSERT_TRUE(cl.untilInRoom(c));
    cl.run(1.0);
    // Anka's client, in the room from the start, is the reference for the other two.
    auto want = dressings(a);
    ASSERT_EQ(want.size(), 3u);
    // Ties the reference to a known dressing, so the clients cannot pass by agreeing on a wrong
    // one. The size check comes first because operator[] would add an entry for a missing key.
    EXPECT_EQ((want[1001]), (Dressing{"lily", "lily_2", false}));
    EXPECT_EQ(dressings(b), want);
    EXPECT_EQ(dressings(c), want);
}
