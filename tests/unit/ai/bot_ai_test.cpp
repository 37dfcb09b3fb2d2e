// A bot's decisions: its start, the random lane change, the reaction to what it sees, its
// targets (the boss among them) and its skills, and the LuckType tables behind them.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/random.h"
#include "engine/world.h"
#include "game/enemy/boss_controller.h"
#include "game/networking/player_model_assigner.h"
#include "bot_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// Puts the runner back into a plain run in the given lane (0 left, 1 middle, 2 right), with no
// dash in progress. The tests call it between decisions because no time passes there that would
// end a dash.
void readyToMove(Player_Controller& pc, int lane) {
    pc.isPlayerDashing = false;
    pc.dashLock = false;
    pc.player_State = "run";
    pc.currentLaneNumber = lane;
}

// The boss's object is in the match from the start but inactive, and bots do not count it as a
// target until it is activated here.
BossController& activateBoss(RaceClient& c) {
    auto* mage = c.match().Boss.get();
    mage->setActive(true);
    return *mage->getComponent<BossController>();
}
}  // namespace

TEST(BotStart, TheBotTakesOverItsRunnerOnTheMaster) {
    // Bots number 2 and 3, with a human runner beside them.
    BotRace race({2, 3}, true);
    race.cluster.run(0.1);
    for (auto* bot : race.bots) {
        int number = bot->gameObject().getComponentInParent<PlayerModelAssigner>()->botNumber;
        SCOPED_TRACE(::testing::Message() << "bot " << number);
        BotAIController& ai = BotRace::ai(*bot);
        EXPECT_EQ(ai.playerControllerAI.get(), bot);
        // Bot 2 starts in lane 1 and bot 3 in lane 2.
        EXPECT_EQ(bot->currentLaneNumber, number - 1) << "start lane by bot number";
        EXPECT_TRUE(bot->isBot);
        EXPECT_TRUE(bot->isDamageReceiveReady);
        EXPECT_TRUE(bot->canPlayerCollectLucky);
        EXPECT_TRUE(bot->player_animator);
        EXPECT_TRUE(bot->interfaceController);
        for (auto& lane : bot->laneTransform) EXPECT_TRUE(lane);
        EXPECT_TRUE(bot->isSpecialReady) << "both cooldowns start at 0 s";
        EXPECT_TRUE(bot->isDefenceReady);
        EXPECT_FALSE(bot->gameObject().findChild("Camera")) << "a bot has no camera";
        for (const char* timer : {"DoRandomMove", "UseCommonSkill", "UseUltimateSkill"})
            EXPECT_EQ(ai.pendingScheduled(timer), 1) << timer;
    }
    // The timers keep going for the whole race: each decision schedules the next one first.
    race.cluster.run(60);
    for (auto* bot : race.bots) {
        BotAIController& ai = BotRace::ai(*bot);
        // Exactly one pending call per timer: 0 would mean that a decision failed to schedule its
        // successor, 2 that a chain had doubled.
        for (const char* timer : {"DoRandomMove", "UseCommonSkill", "UseUltimateSkill"})
            EXPECT_EQ(ai.pendingScheduled(timer), 1) << timer;
        EXPECT_GE(bot->specialCount, 1) << "ultimates were fired at the rivals";
    }
    // The message is evaluated only when the check fails, so front() is not reached on an empty
    // list.
    EXPECT_TRUE(race.master->errors.empty()) << race.master->errors.front();
}

TEST(BotStart, AControllerWhereTheBotIsACopyStaysIdle) {
    BotRace race({2});
    RaceClient& other = race.cluster.add("Bea");
    race.cluster.run(0.5);
    // The second client's copy of the same runner, found by the view id that both clients share.
    Player_Controller* copy = other.runnerWithView(race.bots[0]->viewId());
    ASSERT_TRUE(copy);
    auto& sense = other.world->createObject("BotSenseTrigger", &copy->gameObject());
    // Attached by hand to the copy, to show that the controller itself declines to drive a runner
    // that belongs to another client.
    auto& ai = sense.addComponent<BotAIController>();
    race.cluster.run(0.5);
    EXPECT_FALSE(ai.isDriving());
    EXPECT_EQ(ai.pendingScheduled(), 0) << "no timers where the bot is not driven";
}

TEST(BotDecisions, ARandomMoveLeavesTheEdgesAndGoesEitherWayFromTheMiddle) {
    BotRace race({2});
    Player_Controller& bot = *race.bots[0];
    BotAIController& ai = BotRace::ai(bot);
    struct Case {
        int lane;
        bool left;
        bool right;
    };
    const Case cases[] = {{0, false, true}, {1, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        int lefts = 0, rights = 0;
        for (int i = 0; i < 40; ++i) {
            // Needed before each draw: the state set by the previous decision would otherwise
            // remain and be counted again.
            readyToMove(bot, c.lane);
            ai.DoRandomMove();
            lefts += bot.player_State == "l_dash";
            rights += bot.player_State == "r_dash";
        }
        // Each decision must start exactly one dash. In lane 0 that means 0 lefts and 40 rights;
        // in the middle both counts must be above zero.
        EXPECT_EQ(lefts + rights, 40) << "lane " << c.lane;
        EXPECT_EQ(lefts > 0, c.left) << "lane " << c.lane;
        EXPECT_EQ(rights > 0, c.right) << "lane " << c.lane;
    }
}

TEST(BotDecisions, WhatTheBotDoesAboutWhatItSees) {
    BotRace race({2});
    Player_Controller& bot = *race.bots[0];
    BotAIController& ai = BotRace::ai(bot);
    struct Case {
        const char* tag;
        int lane;
        const char* word;
    };
    // An empty word means no reaction. In the outer lanes the way round a Hit_Obstacle is fixed,
    // as only one side has a lane; the middle lane is left out of the table because its answer is
    // random and is sampled below.
    const Case cases[] = {
        {"Hit_Obstacle", 0, "right"}, {"Hit_Obstacle", 2, "left"}, {"Slide_Obstacle", 0, "down"},
        {"Slide_Obstacle", 2, "down"}, {"Land_Obstacle", 1, "up"},  {"Player", 1, ""},
        {"BossSpawn", 1, ""},          {"Road", 0, ""},
    };
    for (const auto& c : cases) {
        bot.currentLaneNumber = c.lane;
        EXPECT_EQ(ai.reactionTo(c.tag), c.word) << c.tag << " in lane " << c.lane;
    }
    bot.currentLaneNumber = 1;
    std::vector<std::string> seen;
    // One call shows just one side, so repeated draws are needed to see both.
    for (int i = 0; i < 40; ++i) seen.push_back(ai.reactionTo("Hit_Obstacle"));
    EXPECT_NE(std::find(seen.begin(), seen.end(), "left"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "right"), seen.end());
}

TEST(BotDecisions, TheUltimatesTargetsAreTheRivalsAndTheBossWhileItLives) {
    BotRace race({2, 3}, true);
    Player_Controller& bot = *race.bots[0];
    auto ids = BotRace::ai(bot).GetRandomEnemyID();
    // Both lists are sorted because the order of the targets is not part of the rule.
    std::sort(ids.begin(), ids.end());
    std::vector<int> rivals = {race.human->viewId(), race.bots[1]->viewId()};
    std::sort(rivals.begin(), rivals.end());
    EXPECT_EQ(ids, rivals) << "the other places, never the bot itself; no boss yet";

    BossController& boss = activateBoss(*race.master);
    race.cluster.run(0.1);
    ids = BotRace::ai(bot).GetRandomEnemyID();
    EXPECT_NE(std::find(ids.begin(), ids.end(), BotAIController::kBossTargetId), ids.end());
    // The boss's object stays active here, so it is the health of 0 alone that takes it off the
    // list.
    boss.bossHealth = 0;
    ids = BotRace::ai(bot).GetRandomEnemyID();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), BotAIController::kBossTargetId), ids.end()) << "a dead boss";
}

TEST(BotDecisions, ABotAloneWithTheBossHitsItWithItsUltimate) {
    BotRace race({2});
    Player_Controller& bot = *race.bots[0];
    BossController& boss = activateBoss(*race.master);
    race.cluster.run(0.1);
    // With the boss as the sole target, the ultimate has no other choice, which makes the damage
    // and score below predictable.
    ASSERT_EQ(BotRace::ai(bot).GetRandomEnemyID(), std::vector<int>{BotAIController::kBossTargetId});
    ASSERT_TRUE(bot.isSpecialReady);
    BotRace::ai(bot).UseUltimateSkill();
    EXPECT_FALSE(bot.isSpecialReady);
    race.cluster.run(2.5);  // the longest damage delay of the six ultimates is 1.95 s
    // One hit takes the boss from 250 to 200.
    EXPECT_FLOAT_EQ(boss.bossHealth, 200.0f) << "an ultimate hit costs 50";
    EXPECT_EQ(bot.playerScore, 200);
}

TEST(BotDecisions, AProtectedBotFiresNothingUntilTheProtectionEnds) {
    BotRace race({2}, true);
    Player_Controller& bot = *race.bots[0];
    BotAIController& ai = BotRace::ai(bot);
    // The first slot is filled and the second empty; using the skill sets the slot to 0 and
    // records 1 in lastUsedSkill.
    bot.skillInventory = {1, 0};
    ASSERT_TRUE(bot.isSpecialReady);
    bot.isPlayerProtected = true;
    ai.UseCommonSkill();
    ai.UseUltimateSkill();
    // A refused attempt must cost nothing: the skill stays in its slot and the ultimate stays
    // ready for when the protection ends.
    EXPECT_EQ(bot.skillInventory[0], 1);
    EXPECT_TRUE(bot.isSpecialReady);
    EXPECT_EQ(bot.specialCount, 0);

    bot.isPlayerProtected = false;
    ai.UseCommonSkill();
    EXPECT_EQ(bot.skillInventory[0], 0);
    EXPECT_EQ(bot.lastUsedSkill, 1);
    // Keeps the lane but resets the state, so the ultimate is tried from a plain run and not from
    // whatever the common skill left behind.
    readyToMove(bot, bot.currentLaneNumber);
    ai.UseUltimateSkill();
    EXPECT_EQ(bot.specialCount, 1);
    EXPECT_FALSE(bot.isSpecialReady);
}

TEST(ShouldPerform, TheTablesAnswerSevenFiveAndThreeInTen) {
    struct Case {
        LuckType type;
        int yesIn10000;
    };
    // The last two values lie outside the three kinds of luck and have no table, so the answer
    // must be no each time.
    const Case cases[] = {{LuckType::HighLikely, 7000},
                          {LuckType::EqualChanges, 5000},
                          {LuckType::Rare, 3000},
                          {static_cast<LuckType>(3), 0},
                          {static_cast<LuckType>(-1), 0}};
    for (const auto& c : cases) {
        // A fresh generator with a fixed seed for each case makes the counts repeatable and
        // independent of the order of the cases.
        engine::Random random(42);
        int yes = 0;
        for (int i = 0; i < 10000; ++i) yes += game::shouldPerform(c.type, random);
        // The margin is about three standard deviations: for 10000 draws at one half, the
        // deviation is sqrt(10000 * 0.5 * 0.5) = 50.
        EXPECT_NEAR(yes, c.yesIn10000, 150) << "LuckType " << static_cast<int>(c.type);
    }
    const auto* high = game::luckTable(LuckType::HighLikely);
    ASSERT_TRUE(high);
    // The entry 2 is the yes: seven of them among ten give the 7000 expected above.
    EXPECT_EQ(std::count(high->begin(), high->end(), 2), 7);
}
