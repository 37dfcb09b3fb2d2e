// The bot's look-ahead volume: it meets an obstacle early enough for the bot's answer to carry it
// past, and over many obstacles the bot answers 7 times in 10.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/world.h"
#include "bot_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
constexpr float kAhead = 12.0f;
}

// The look-ahead volume's decision is the first draw of the generator after the obstacle appears
// (the seed is set then), so the case says whether the bot answers. A bot that answers passes the
// obstacle at the normal and at the boosted speed; one that does not is knocked down by it.
TEST(BotLookAhead, TheBotsAnswerCarriesItPastTheObstacle) {
    struct Case {
        const char* tag;
        int place;  // lane = place - 1
        float speed;
    };
    const Case cases[] = {
        {"Slide_Obstacle", 2, 7.0f}, {"Slide_Obstacle", 2, 9.5f}, {"Land_Obstacle", 2, 7.0f},
        {"Land_Obstacle", 2, 9.5f},  {"Hit_Obstacle", 1, 7.0f},   {"Hit_Obstacle", 3, 9.5f},
    };
    for (const auto& c : cases)
        for (bool answers : {true, false}) {
            SCOPED_TRACE(::testing::Message() << c.tag << " in lane " << c.place - 1 << " at " << c.speed
                                              << (answers ? ", answered" : ", ignored"));
            BotRace race({c.place});
            Player_Controller& bot = *race.bots[0];
            bot.speedLimit = c.speed;
            bot.movementSpeed = c.speed;
            auto& obstacle = volumeAt(bot, c.tag, "", kAhead);
            const float obstacleZ = obstacle.transform.position().z;
            race.master->world->random().seed(seedAnswering(LuckType::HighLikely, answers));
            bool hit = false;
            for (int i = 0; i < 125 && bot.transform().position().z < obstacleZ + 3.0f; ++i) {
                race.cluster.step();
                hit = hit || Player_Controller::isHitState(bot.player_State);
            }
            EXPECT_GT(bot.transform().position().z, obstacleZ) << "the bot got past the obstacle's place";
            EXPECT_EQ(hit, !answers);
            EXPECT_EQ(obstacle.getComponent<engine::BoxCollider>() != nullptr, answers)
                << "a hit spends the obstacle";
        }
}

// Sixty obstacles across the whole road, one every 25 units: the bot slides under about 7 in 10.
TEST(BotLookAhead, ABotSlidesUnderAboutSevenSlideObstaclesInTen) {
    constexpr int kObstacles = 60;
    BotRace race({2}, false, 11);
    Player_Controller& bot = *race.bots[0];
    auto& w = *race.master->world;
    float z0 = bot.transform().position().z + 20.0f;
    std::vector<engine::SceneObject*> obstacles;
    for (int i = 0; i < kObstacles; ++i) {
        auto& o = w.createObject("Scaffold");
        o.setTag("Slide_Obstacle");
        o.transform.localPosition = {2.75f, 1.0f, z0 + 25.0f * static_cast<float>(i)};
        o.addComponent<engine::BoxCollider>(engine::Vec3{9.0f, 2.0f, 0.6f}, true);
        obstacles.push_back(&o);
    }
    const float end = z0 + 25.0f * kObstacles;
    int slides = 0;
    std::string before = bot.player_State;
    for (int i = 0; i < 30000 && bot.transform().position().z < end; ++i) {
        race.cluster.step();
        if (bot.player_State == "slide" && before != "slide") ++slides;
        before = bot.player_State;
    }
    ASSERT_GE(bot.transform().position().z, end);
    int hits = 0;
    for (auto* o : obstacles) hits += o->getComponent<engine::BoxCollider>() == nullptr;
    EXPECT_GE(slides, 34);  // 42 expected; more than 2 standard deviations either way fails
    EXPECT_LE(slides, 50);
    // Every obstacle the bot did not slide under knocked it down. A slide can still end in a hit:
    // the bot's own random lane change, every 3 to 6 s, turns a slide into a dash (about one slide
    // in five, since the obstacle comes a second after the bot sees it).
    int cutShort = slides + hits - kObstacles;
    EXPECT_GE(cutShort, 0) << slides << " slides, " << hits << " hits";
    EXPECT_LE(cutShort, slides / 3) << slides << " slides, " << hits << " hits";
}
