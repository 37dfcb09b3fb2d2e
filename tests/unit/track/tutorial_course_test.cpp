// The tutorial course: the runner meets each action area in turn, is held until it gets the
// prompted input, and the shield step ends the tutorial.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "unit/player/race_fixture.h"

using namespace dv;
using namespace dv::testing;

TEST(TutorialCourse, EveryAreaHoldsTheRunnerUntilItsInputAndTheShieldEndsIt) {
    RaceCluster cluster;
    FixtureOptions o;
    o.tutorial = true;
    o.course = true;
    RaceClient& a = cluster.add("Ada", o);
    Player_Controller& r = cluster.spawnRunner(a);
    auto& input = a.world->system<engine::InputSystem>();
    auto key = [&](engine::Key k) {
        input.keyDown(k);
        input.keyUp(k);
    };
    std::vector<std::string> met;
    while (met.size() < 9) {
        ASSERT_TRUE(cluster.runUntil([&] { return r.isInActionArea; }, 40)) << "after " << met.size() << " areas";
        std::string word = r.actionAreaDirection;
        met.push_back(word);
        cluster.run(0.3);
        ASSERT_TRUE(r.isInActionArea) << word << ": still held";
        ASSERT_EQ(r.player_State, "tutorial_block") << word;
        if (word == "up") key(engine::Key::Up);
        else if (word == "down") key(engine::Key::Down);
        else if (word == "left" || word == "wallLeft") key(engine::Key::Left);
        else if (word == "right") key(engine::Key::Right);
        else if (word == "tap") {
            input.pointerDown(1, {900, 500});
            cluster.step();
            input.pointerUp(1, {900, 500});
        } else r.TutorialSwipeBridge(word);  // the skill buttons and the proceed control pass these on
        cluster.step();
        ASSERT_FALSE(r.isInActionArea) << word << " released the runner";
        if (word == "wallLeft") {
            EXPECT_EQ(r.player_State, "l_wall_run");
        }
        if (word == "boss") {
            EXPECT_EQ(r.player_State, "run");
        }
        if (word == "tap" || word == "ultTap") {
            // The skill's pose gets the runner going again; without the skills a free swipe does.
            EXPECT_FALSE(r.isSwipeBlock);
            key(engine::Key::Up);
            cluster.step();
            EXPECT_EQ(r.player_State, "jump");
        }
    }
    EXPECT_EQ(met, (std::vector<std::string>{"up", "down", "right", "left", "wallLeft", "tap", "ultTap", "boss",
                                             "defTap"}));
    EXPECT_TRUE(a.events().actionMessages.empty()) << "each prompted move clears the obstacle after it";
    EXPECT_EQ(r.skillInventory[0], 1) << "the tutorial's box gave skill 1";
    EXPECT_TRUE(a.find("DarkMage").activeSelf()) << "the boss came before the skill steps";
    cluster.run(8.5);
    EXPECT_TRUE(a.saw("tutorial finished"));
    EXPECT_TRUE(a.errorsExcept({"StableBossY"}).empty()) << a.errors.front();
}
