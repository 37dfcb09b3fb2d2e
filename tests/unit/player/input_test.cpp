// Swipes and taps on the race screen, the tutorial's filter and the HUD's skill-button switches.
#include <gtest/gtest.h>

#include "engine/input/input_system.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "game/client/pilot_input.h"
#include "game/containers/tutorial_container.h"
#include "game/track/action_events.h"
#include "race_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// One client with one runner, and the helpers that feed them input. The cluster owns both, so
// client and runner stay valid only as long as this object lives.
struct Solo {
    RaceCluster cluster;
    RaceClient* client;
    Player_Controller* runner;
    explicit Solo(bool tutorial = false) {
        FixtureOptions o;
        o.tutorial = tutorial;
        client = &cluster.add("Ada", o);
        runner = &cluster.spawnRunner(*client);
        // These 1.1 s count towards the runner's timers: the 10 s ultimate cooldown has about 8.9
        // s left when a test begins.
        cluster.run(1.1);
    }
    Player_Controller& r() { return *runner; }
    engine::InputSystem& input() { return client->world->system<engine::InputSystem>(); }
    // A finger drag from `from` by `by` pixels, over a few frames.
    void drag(engine::Vec2 from, engine::Vec2 by) {
        // Each event gets a step of its own, so the recogniser sees a moving finger instead of one
        // jump. From {900, 500} by {90, -40} the finger passes x 930 and 960, then reaches {990,
        // 460}, where it lifts.
        input().pointerDown(1, from);
        cluster.step();
        for (int i = 1; i <= 3; ++i) {
            input().pointerMove(1, {from.x + by.x * i / 3, from.y + by.y * i / 3});
            cluster.step();
        }
        input().pointerUp(1, {from.x + by.x, from.y + by.y});
        cluster.step();
    }
    void tap() {
        // Down and up share one point with no move between them, which is what keeps this from
        // being read as a swipe.
        input().pointerDown(2, {900, 500});
        cluster.step();
        input().pointerUp(2, {900, 500});
        cluster.step();
    }
    void key(engine::Key k) {
        input().keyDown(k);
        cluster.step();
        input().keyUp(k);
        cluster.step();
    }
    engine::FadeGroup& prompt(const char* name) { return *client->find(name).getComponent<engine::FadeGroup>(); }
    TutorialContainer& tutorial() { return *TutorialContainer::Shared(*client->world); }
    // A finger on the element, as the player would press it.
    void press(const char* name) {
        game::pilot::tap(*client->world, client->find(name));
        cluster.step();
    }
    engine::Button& button(const char* name) { return *client->find(name).getComponent<engine::Button>(); }
    // An action area around the runner.
    void area(const char* word) {
        // The box is 0.5 deep and centred 0.5 ahead, so its near face is 0.25 in front of the
        // runner's position and one step is enough to fire it. Its 9 units of width cover all
        // three lanes, whichever one the runner is in.
        volumeAt(r(), "TutorialEvent", std::string("Area_") + word, 0.5f, {9, 4, 0.5f}).addComponent<ActionEvents>(word);
        cluster.step();
    }
};
}  // namespace

// Screen y grows downwards, so a negative y is a swipe up. For {30, -90} the 90 outweighs the 30
// and the result is a jump, not a dash to the right. The state is read right after the drag,
// before the move can time out.
TEST(SwipeInput, ADiagonalSwipeGoesTheWayOfItsLargerComponent) {
    struct Case {
        engine::Vec2 by;
        const char* state;
    };
    const Case cases[] = {
        {{90, -40}, "r_dash"},  // right and a little up
        {{-90, 40}, "l_dash"},
        {{30, -90}, "jump"},    // up the screen, a little right
        {{-30, 90}, "slide"},
    };
    for (const auto& c : cases) {
        Solo s;
        // The middle lane leaves both sides open; from lane 0 a swipe to the left would be refused
        // as off the road and the second case would fail.
        s.r().currentLaneNumber = 1;
        s.drag({900, 500}, c.by);
        EXPECT_EQ(s.r().player_State, c.state) << c.by.x << "," << c.by.y;
    }
}

TEST(SwipeInput, ArrowKeysReachTheSameRecogniser) {
    Solo s;
    s.key(engine::Key::Up);
    EXPECT_EQ(s.r().player_State, "jump");
}

TEST(SwipeInput, ATapOutsideTheTutorialDoesNothing) {
    Solo s;
    s.tap();
    EXPECT_EQ(s.r().player_State, "run");
    EXPECT_TRUE(s.client->errors.empty());
}

// Follows one area from entry to release: entering blocks the runner, slows time and shows the
// prompts, and the matching swipe undoes all of it.
TEST(TutorialFilter, AnUpAreaIgnoresDownAndLetsUpThrough) {
    Solo s(true);
    Player_Controller& r = s.r();
    s.area("up");
    EXPECT_EQ(r.player_State, "tutorial_block");
    EXPECT_TRUE(r.isInActionArea);
    EXPECT_TRUE(r.isTimeSlowing);
    EXPECT_FLOAT_EQ(r.movementSpeed, 3.0f);  // then coasting from there
    EXPECT_EQ(r.currentTutorialState, "up");
    EXPECT_FALSE(s.client->world->find("Area_up")) << "an area fires once";
    s.cluster.run(0.5);
    EXPECT_GT(s.prompt("upObj").alpha(), 0.0f);
    EXPECT_GT(s.prompt("blackBGObj").alpha(), 0.0f);

    s.key(engine::Key::Down);
    EXPECT_EQ(r.player_State, "tutorial_block") << "the wrong swipe is ignored";
    EXPECT_TRUE(r.isInActionArea);

    s.key(engine::Key::Up);
    EXPECT_EQ(r.player_State, "jump");
    EXPECT_FALSE(r.isInActionArea);
    EXPECT_FALSE(r.isTimeSlowing);
    EXPECT_TRUE(r.currentTutorialState.empty());
    EXPECT_TRUE(r.actionAreaDirection.empty());
    // Three seconds let both fades close and the time scale climb back. The checks are exact, so
    // each must settle on its end value, not merely come near it.
    s.cluster.run(3.0);
    EXPECT_EQ(s.prompt("upObj").alpha(), 0.0f);
    EXPECT_EQ(s.prompt("blackBGObj").alpha(), 0.0f);
    EXPECT_EQ(s.client->world->clock().timeScale(), 1.0f);
}

// The block has three stages here: on from the start, still on after the up area has been
// answered, and lifted by entering the wallLeft area.
TEST(TutorialFilter, SwipesOutsideAreasAreBlockedUntilTheWallLeftArea) {
    Solo s(true);
    Player_Controller& r = s.r();
    ASSERT_TRUE(r.isSwipeBlock);
    EXPECT_FALSE(s.button("CommonSkillUI1").interactable);
    EXPECT_FALSE(s.client->find("UltimateButton").activeSelf());
    EXPECT_FALSE(s.client->find("DefenceButton").activeSelf());
    // No free swipe moves the runner, at the start nor after an area has let it go.
    auto noSwipeMoves = [&](const char* when) {
        for (auto k : {engine::Key::Left, engine::Key::Right, engine::Key::Up, engine::Key::Down}) {
            int lane = r.currentLaneNumber;
            s.key(k);
            EXPECT_EQ(r.player_State, "run") << when << ", key " << static_cast<int>(k);
            EXPECT_EQ(r.currentLaneNumber, lane) << when << ", key " << static_cast<int>(k);
        }
    };
    noSwipeMoves("at the start");
    s.area("up");
    s.key(engine::Key::Up);
    ASSERT_FALSE(r.isInActionArea);
    // The jump that answered the area must end first, because noSwipeMoves expects the state "run"
    // after each key.
    ASSERT_TRUE(s.cluster.runUntil([&] { return r.player_State == "run"; }, 3));
    noSwipeMoves("after the up area");

    // 30 deep and centred 5 ahead, the zone reaches from 10 behind the runner to 20 ahead, so the
    // runner is inside at once. Without the zone a swipe to the left in lane 0 does nothing.
    volumeAt(r, "Wall_Run", "WallRunLeft", 5, {2, 3, 30});
    s.area("wallLeft");
    EXPECT_FALSE(r.isSwipeBlock);
    s.cluster.run(0.3);
    s.key(engine::Key::Left);  // lane 0 in the zone: the wall run
    EXPECT_EQ(r.player_State, "l_wall_run");
    EXPECT_FALSE(r.isInActionArea);
    s.cluster.run(1.2);
    ASSERT_EQ(r.player_State, "run");
    s.key(engine::Key::Right);  // free running from now on
    EXPECT_EQ(r.player_State, "r_dash");
}

// Each area word is paired with a swipe that is not its answer. Areas such as tap and defTap are
// not answered by a swipe at all, so one direction stands for the rest.
TEST(TutorialFilter, AWrongInputInsideAnAreaIsIgnoredAndItsPromptStays) {
    struct Case {
        const char* area;
        engine::Key wrong;
    };
    const Case cases[] = {
        {"up", engine::Key::Down},     {"down", engine::Key::Up},    {"left", engine::Key::Right},
        {"right", engine::Key::Left},  {"wallLeft", engine::Key::Up}, {"tap", engine::Key::Left},
        {"ultTap", engine::Key::Right}, {"boss", engine::Key::Down},  {"defTap", engine::Key::Up},
    };
    for (const auto& c : cases) {
        Solo s(true);
        Player_Controller& r = s.r();
        s.area(c.area);
        engine::FadeGroup* prompt = s.tutorial().promptFor(c.area);
        ASSERT_TRUE(prompt) << c.area;
        // The prompt must be fully open before the wrong key, so that the later isOpen check
        // proves it stayed and had not merely just finished opening.
        ASSERT_TRUE(s.cluster.runUntil([&] { return prompt->isOpen(); }, 5)) << c.area;
        int lane = r.currentLaneNumber;
        s.key(c.wrong);
        s.cluster.run(1.0);
        EXPECT_EQ(r.player_State, "tutorial_block") << c.area;
        EXPECT_TRUE(r.isInActionArea) << c.area;
        EXPECT_EQ(r.currentTutorialState, c.area);
        EXPECT_EQ(r.currentLaneNumber, lane) << c.area;
        EXPECT_TRUE(prompt->isOpen()) << c.area << ": the prompt stays";
        EXPECT_TRUE(s.tutorial().blackBGObj->isOpen()) << c.area;
    }
}

// The ultimate button in the tutorial trades its prompt for the target prompt (0.1 s each); the
// target plate then answers the area.
TEST(TutorialHud, TheUltimateButtonSwapsThePromptsAndATargetAnswersTheArea) {
    Solo s(true);
    Player_Controller& r = s.r();
    volumeAt(r, "BossSpawn", "BossTrigger");  // the boss, for a target plate
    s.cluster.run(0.5);
    s.area("ultTap");
    auto& t = s.tutorial();
    ASSERT_TRUE(s.cluster.runUntil([&] { return t.ultTapObj->isOpen(); }, 5));
    EXPECT_EQ(t.ultTargetTapObj->alpha(), 0.0f);

    s.press("UltimateButton");
    // press has already taken one step, so the measured swap can come out a step short; the 0.03
    // tolerance allows for that.
    double pressedAt = s.client->world->clock().gameTime();
    ASSERT_TRUE(s.cluster.runUntil([&] { return t.ultTargetTapObj->isOpen(); }, 5));
    EXPECT_NEAR(s.client->world->clock().gameTime() - pressedAt, 0.1, 0.03) << "a 0.1 s swap";
    EXPECT_EQ(t.ultTapObj->alpha(), 0.0f);
    EXPECT_TRUE(r.isInActionArea) << "the button alone does not answer the area";

    ASSERT_TRUE(s.cluster.runUntil([&] { return s.client->find("TargetButton1").activeInHierarchy(); }, 3));
    s.cluster.run(0.5);  // the target menu opens
    s.press("TargetButton1");
    EXPECT_FALSE(r.isInActionArea) << "choosing the target sends ultTap";
    s.cluster.run(3.0);
    EXPECT_EQ(t.ultTargetTapObj->alpha(), 0.0f);
    EXPECT_EQ(t.blackBGObj->alpha(), 0.0f);
}

// Two areas on one runner: the first must be answered before the second is entered, and each
// leaves a different set of skill buttons pressable.
TEST(TutorialFilter, TapAreaTakesATapAndTheShieldAreaEndsTheTutorial) {
    Solo s(true);
    Player_Controller& r = s.r();
    s.area("tap");
    EXPECT_TRUE(s.button("CommonSkillUI1").interactable);
    s.tap();
    EXPECT_FALSE(r.isInActionArea);

    s.area("defTap");
    EXPECT_TRUE(s.client->find("DefenceButton").activeSelf());
    EXPECT_TRUE(s.button("DefenceButton").interactable);
    EXPECT_FALSE(s.button("CommonSkillUI1").interactable);
    r.TutorialSwipeBridge("defTap");  // the shield button passes it on
    // Unlike a swipe area, this answer brings no move of its own, so the runner goes straight back
    // to running.
    EXPECT_EQ(r.player_State, "run");
    s.cluster.run(8.5);
    EXPECT_EQ(s.prompt("trainingEndingPopup").alpha(), 1.0f);
    EXPECT_EQ(s.prompt("GameplayLoadingFade").alpha(), 1.0f);
    EXPECT_TRUE(s.client->saw("tutorial finished"));
}

// Switching all buttons on respects the timers: with specialTimer running and defenceTimer at
// zero, the shield and the common skills come on while the ultimate and its targets stay off.
TEST(SkillButtons, AllOnDuringTheUltimateCooldownLeavesTheUltimateAndTargetsOff) {
    Solo s;
    Player_Controller& r = s.r();
    ASSERT_GT(r.specialTimer, 0.0f);
    ASSERT_EQ(r.defenceTimer, 0.0f);
    r.EnableDisableAllButtons(false);
    s.button("UltimateButton").interactable = false;  // as its cooldown left it
    s.button("TargetButton1").interactable = false;
    r.EnableDisableAllButtons(true);
    EXPECT_FALSE(s.button("UltimateButton").interactable);
    EXPECT_FALSE(s.button("TargetButton1").interactable);
    EXPECT_TRUE(s.button("DefenceButton").interactable);
    EXPECT_TRUE(s.button("CommonSkillUI1").interactable);

    // With the 1.1 s already spent in Solo this makes 10.6 s, past the 10 s cooldown.
    s.cluster.run(9.5);
    ASSERT_EQ(r.specialTimer, 0.0f);
    EXPECT_TRUE(r.isSpecialReady);
    EXPECT_TRUE(s.button("UltimateButton").interactable) << "the cooldown's end";
    r.EnableDisableOnlySkillButtons(false);
    EXPECT_FALSE(s.button("UltimateButton").interactable);
    EXPECT_FALSE(s.button("TargetButton2").interactable);
    EXPECT_TRUE(s.button("DefenceButton").interactable) << "untouched";
    EXPECT_FALSE(s.button("CommonSkillUI1").interactable);
    r.ActivateButtons();
    EXPECT_TRUE(s.button("UltimateButton").interactable);
    EXPECT_TRUE(s.button("TargetButton2").interactable);
}
