// What a runner's start tells the race: its place in the HUD's player list on every client, and
// its dog tag to every client's name plates (ProfileManager), late ones too; the plates show who
// runs each rival half a second after it starts.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "game/interface/interface_controller.h"
#include "game/interface/profile_manager.h"
#include "game/networking/intro_player_info.h"

using namespace dv;
using namespace dv::testing;

namespace {
const std::vector<std::string> kDogtags = {"standard", "gold", "ruby"};

// A client whose dog tag preference is `dogtag`, with the bot of place 3 announced as "Yildirim"
// wearing dog tag 1 (as the match's start announces every bot to every client).
RaceClient& join(RaceCluster& cluster, const std::string& name, int dogtag) {
    FixtureOptions o;
    o.dogtags = kDogtags;
    o.dogtag = dogtag;
    RaceClient& c = cluster.add(name, o);
    auto& bot = c.world->createObject("BotNumber3").addComponent<IntroPlayerInfo>();
    bot.playerNickname = "Yildirim";
    bot.characterName = "igor";
    bot.dogtagNumber = 1;
    return c;
}

ProfileManager& profileOf(RaceClient& c, int viewId) {
    return *c.runnerWithView(viewId)->gameObject().getComponent<ProfileManager>();
}

// The dog-tag lines the client logged for runner `viewId`.
int dogtagLines(RaceClient& c, int viewId) {
    int n = 0;
    for (auto& l : c.lines)
        n += l.rfind("profile: runner " + std::to_string(viewId) + " shows dog tag", 0) == 0;
    return n;
}

// Ada (dog tag 2) with her runner and the bot of place 3 she owns as the master, Bea (dog tag 0)
// with hers.
struct PlatesRace {
    RaceCluster cluster;
    RaceClient& ada = join(cluster, "Ada", 2);
    RaceClient& bea = join(cluster, "Bea", 0);
    Player_Controller& adaRunner = cluster.spawnRunner(ada);
    Player_Controller& bot = cluster.spawnRunner(ada, 3);
    Player_Controller& beaRunner = cluster.spawnRunner(bea);
};
}  // namespace

// The bot's copies on the other clients carry no bot number (only its owner, the master, knows
// it), so only the master places the bot.
TEST(RunnerStart, EveryClientPlacesEachRunnerInTheHudAsItStarts) {
    PlatesRace race;
    race.cluster.run(0.1);
    const int ids[] = {race.adaRunner.viewId(), race.beaRunner.viewId(), race.bot.viewId()};
    for (RaceClient* c : {&race.ada, &race.bea}) {
        auto& hud = *InterfaceController::Shared(*c->world);
        for (std::size_t k = 0; k < (c == &race.ada ? 3u : 2u); ++k) {
            auto* runner = hud.playerList[k].get();
            ASSERT_NE(runner, nullptr) << c->name << " place " << k + 1;
            EXPECT_EQ(Player_Controller::viewIdOf(runner), ids[k]) << c->name << " place " << k + 1;
        }
        EXPECT_EQ(c->match().Player2.get(), hud.playerList[1].get());
    }
}

TEST(NamePlates, RivalsShowTheirNicknameHalfASecondAfterTheStartAndTheOwnRunnerNoTag) {
    PlatesRace race;
    auto &ada = race.ada, &bea = race.bea;
    int adaRunner = race.adaRunner.viewId(), bot = race.bot.viewId(), beaRunner = race.beaRunner.viewId();
    EXPECT_EQ(profileOf(ada, beaRunner).plateName(), "") << "not before half a second";
    race.cluster.run(0.55);
    struct Case {
        RaceClient* client;
        int runner;
        const char* name;
        const char* dogtag;
    };
    const Case cases[] = {
        {&ada, beaRunner, "Bea", "dogtag_standard"},
        {&ada, bot, "Yildirim", "dogtag_gold"},  // from the bot's intro data
        {&ada, adaRunner, "", ""},               // the own runner: its text stays, no tag
        {&bea, adaRunner, "Ada", "dogtag_ruby"},
        {&bea, bot, "Yildirim", "dogtag_gold"},
    };
    for (const auto& c : cases) {
        auto& profile = profileOf(*c.client, c.runner);
        EXPECT_EQ(profile.plateName(), c.name) << c.client->name << " sees " << c.runner;
        EXPECT_EQ(profile.plateDogtag(), c.dogtag) << c.client->name << " sees " << c.runner;
    }
    EXPECT_EQ(profileOf(ada, bot).botName, "Yildirim");
}

TEST(NamePlates, EachDogTagReachesEveryClientOnceAndALateJoinerToo) {
    PlatesRace race;
    int adaRunner = race.adaRunner.viewId(), bot = race.bot.viewId();
    race.cluster.run(0.5);
    RaceClient& cem = join(race.cluster, "Cem", 0);  // after every dog tag was sent
    ASSERT_TRUE(race.cluster.runUntil([&] { return cem.runnerWithView(bot) && dogtagLines(cem, bot); }));
    race.cluster.run(0.5);
    for (RaceClient* c : {&race.ada, &race.bea, &cem}) {
        EXPECT_EQ(dogtagLines(*c, adaRunner), 1) << c->name << ": the local runner's tag";
        EXPECT_EQ(dogtagLines(*c, bot), 1) << c->name << ": the bot's tag, sent by its owner only";
        EXPECT_EQ(profileOf(*c, bot).dogtagImage->sprite, "dogtag_gold") << c->name;
    }
    EXPECT_EQ(profileOf(cem, adaRunner).dogtagImage->sprite, "dogtag_ruby");
}
