// The master spawns exactly the bots it announced: a human who leaves between the announcement
// and the spawn leaves a place that stays empty, and the race goes on without it.
#include <gtest/gtest.h>

#include "game/ai/bot_ai_controller.h"
#include "game/networking/intro_player_info.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/player_controller.h"
#include "unit/match/match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
PlayerSetup player(const char* nickname) {
    PlayerSetup p;
    p.nickname = nickname;
    return p;
}
}  // namespace

TEST(BotSpawn, AHumanLeavingDuringTheIntroLeavesItsPlaceEmptyAndTheRaceGoesOn) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    // The creator's countdown starts the match with one bot, announced for place 3.
    ASSERT_TRUE(cl.runUntil([&] { return a.match().startSequenceRan(); }, 20));
    cl.run(3.0);
    ASSERT_TRUE(a.world->find("BotNumber3"));
    EXPECT_EQ(a.match().announcedBotPlaces(), std::vector<int>{3});
    b.net->leaveRoom();  // during the intro, long before the spawn

    ASSERT_TRUE(cl.runUntil([&] { return NetworkInitiate::localPlayer(*a.world).get() != nullptr; }, 20));
    cl.run(2.0);  // the bot is dressed and PlaceAI has given it its controller
    auto runners = a.runners();
    ASSERT_EQ(runners.size(), 2u) << "Anka's runner and the one announced bot";
    PlayerModelAssigner* bot = runners[0]->isBot ? runners[0] : runners[1];
    ASSERT_TRUE(bot->isBot);
    EXPECT_EQ(bot->botNumber, 3);
    EXPECT_FLOAT_EQ(bot->gameObject().transform.position().x, NetworkInitiate::kStartX[2]);
    auto* info = a.world->find("BotNumber3")->getComponent<IntroPlayerInfo>();
    EXPECT_EQ(bot->characterNickname, info->playerNickname) << "dressed as announced";
    EXPECT_FALSE(a.world->find("BotNumber2")) << "nobody invents an identity for place 2";
    EXPECT_EQ(a.linesWith("place(s) freed after the start stay empty").size(), 1u);

    // The race goes on: both runners move and the bot aims at Anka alone.
    Player_Controller& anka = *Player_Controller::Shared(*a.world);
    Player_Controller& botRunner = *bot->gameObject().getComponentInChildren<Player_Controller>();
    anka.RegisterPlayer();
    auto* ai = bot->senseTrigger()->getComponent<BotAIController>();
    ASSERT_TRUE(ai && ai->isDriving());
    EXPECT_EQ(ai->GetRandomEnemyID(), std::vector<int>{anka.viewId()});
    float ankaZ = anka.transform().position().z, botZ = botRunner.transform().position().z;
    cl.run(10.0);
    EXPECT_GT(anka.transform().position().z, ankaZ + 30.0f);
    EXPECT_GT(botRunner.transform().position().z, botZ + 30.0f);
    EXPECT_FALSE(a.match().Player2) << "place 2 stays empty";
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
}
