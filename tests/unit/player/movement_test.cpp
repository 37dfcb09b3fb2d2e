// The runner's moves, lane changes with docking, the forward-speed rule, recovery from hits, wall
// runs, height glue and the tutorial's slow motion.
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "race_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// Lane numbers start at 0 but the markers are named from 1: lane 2 reads "Lane 3", at x 4.85 in
// the fixture's scene.
float laneX(RaceClient& c, int lane) { return c.find("Lane " + std::to_string(lane + 1)).transform.position().x; }

// Hands over the runner as soon as it is spawned, with no settling run, so its timers are still
// near their starting values.
struct Solo {
    RaceCluster cluster;
    RaceClient* client;
    Player_Controller* runner;
    explicit Solo(FixtureOptions o = {}) {
        client = &cluster.add("Ada", o);
        runner = &cluster.spawnRunner(*client);
    }
    Player_Controller& r() { return *runner; }
    // Puts the runner in a lane, running, with nothing pending of its own making.
    void placeInLane(int lane) {
        auto p = r().transform().position();
        r().transform().setPosition({laneX(*client, lane), p.y, p.z});
        r().currentLaneNumber = lane;
        // "none" marks a docked runner. Another direction left over from the last move would make
        // the next step carry on with a lane change.
        r().direction = "none";
    }
};
}  // namespace

TEST(RunnerStart, TheLocalRunnerStartsRunningInItsActorsLaneTaggedLocalPlayer) {
    Solo s;
    Player_Controller& r = s.r();
    EXPECT_TRUE(r.isLocalRunner());
    EXPECT_EQ(Player_Controller::Shared(*s.client->world), &r);
    EXPECT_EQ(r.gameObject().tag(), "LocalPlayer");
    EXPECT_EQ(r.player_State, "run");
    EXPECT_EQ(r.currentLaneNumber, 0);  // actor 1
    EXPECT_FLOAT_EQ(r.speedLimit, 7.0f);
    EXPECT_TRUE(r.canPlayerCollectLucky);
    EXPECT_TRUE(r.isDamageReceiveReady);
    EXPECT_EQ(r.playerViewID, r.viewId());
    EXPECT_EQ(std::to_string(r.playerViewID).front(), '1');
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(r.laneTransform[static_cast<std::size_t>(i)]);
    // While the animator is still cross-fading, the new state is in nextState; once the fade is
    // over that is empty and currentState holds it.
    EXPECT_EQ(r.player_animator->nextState().empty() ? r.player_animator->currentState() : r.player_animator->nextState(),
              "Run");
    EXPECT_NEAR(r.specialTimer, 10.0f, 0.1f);  // the ultimate cooldown of a race start
    EXPECT_FALSE(r.isSpecialReady);
    // GoogleTest builds the message only when the check fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(s.client->errors.empty()) << s.client->errors.front();
}

TEST(RunnerStart, RegisterPlayerPutsTheHumanInThePlaceOfItsViewIdsFirstDigit) {
    Solo s;
    s.cluster.run(2.0);  // the block spawner's registration needs the course; call it as it would
    s.r().RegisterPlayer();
    EXPECT_EQ(s.client->match().Player1.get(), &s.r().gameObject());
    EXPECT_FALSE(s.client->match().Player2);
}

// Every row sets the runner's state by hand, sends one word and compares state, flags, animation
// and scheduled return. All rows share one runner, so each must leave nothing behind for the next.
TEST(PerformMovement, EachDirectionByStateLaneAndLocks) {
    struct Case {
        const char* state;
        int lane;
        bool dashing, locked, wallZone;
        const char* word;
        const char* expectState;
        const char* expectAnimation;  // "" : no new cross-fade
        bool expectDashing, expectLocked;
        float returnAfter;  // changeStateToRun scheduled after this; 0: none
    };
    const Case cases[] = {
        {"run", 1, false, false, false, "left", "l_dash", "Left_Dash", true, false, 0.4f},
        {"run", 1, false, false, false, "right", "r_dash", "Right_Dash", true, false, 0.4f},
        {"run", 0, false, false, false, "left", "run", "", false, false, 0},                     // off the road
        {"run", 0, false, false, true, "left", "l_wall_run", "Left_Wall_Run", true, true, 1.0f},  // into the wall
        {"run", 0, false, true, true, "left", "run", "", false, true, 0},                        // locked
        {"run", 2, false, false, false, "right", "run", "", false, false, 0},
        {"run", 2, false, false, true, "right", "r_wall_run", "Right_Wall_Run", true, true, 1.0f},
        {"run", 1, false, true, false, "left", "run", "", false, true, 0},
        {"jump", 1, true, false, false, "right", "r_dash", "", true, false, 0.4f},  // air lane change
        {"slide", 1, true, false, false, "left", "l_dash", "", true, false, 0.4f},
        {"run", 0, true, false, false, "left", "l_dash", "Left_Dash", true, false, 0.4f},  // a dash still running
        {"run", 1, false, false, false, "up", "jump", "Jump", true, false, 1.3f},
        {"jump", 1, true, false, false, "up", "jump", "", true, false, 0},
        {"run", 1, false, true, false, "up", "run", "", false, true, 0},
        {"slide", 1, true, false, false, "up", "jump", "Jump", true, false, 1.3f},
        {"run", 1, false, false, false, "down", "slide", "Slide", true, false, 1.3f},
        {"slide", 1, true, false, false, "down", "slide", "", true, false, 0},
        {"run", 1, false, false, false, "tap", "run", "", false, false, 0},
    };
    Solo s;
    Player_Controller& r = s.r();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.word) + " in " + c.state + " lane " + std::to_string(c.lane));
        s.placeInLane(c.lane);
        r.player_State = c.state;
        r.isPlayerDashing = c.dashing;
        r.dashLock = c.locked;
        r.canPlayerWallRun = c.wallZone;
        r.player_animator->play("Run");
        auto fades = r.player_animator->history().size();
        // Compared as a difference, so a return that was already scheduled does not upset the
        // count.
        int pending = r.pendingScheduled("changeStateToRun");

        r.PerformMovement(c.word);

        EXPECT_EQ(r.player_State, c.expectState);
        EXPECT_EQ(r.isPlayerDashing, c.expectDashing);
        EXPECT_EQ(r.dashLock, c.expectLocked);
        // An empty string has '\0' as its first character, so rows with "" go to the else branch
        // and require the history to keep its length.
        if (*c.expectAnimation) EXPECT_EQ(r.player_animator->nextState(), c.expectAnimation);
        else EXPECT_EQ(r.player_animator->history().size(), fades);
        EXPECT_EQ(r.pendingScheduled("changeStateToRun"), pending + (c.returnAfter > 0 ? 1 : 0));
        if (c.returnAfter > 0) {
            // Brackets the scheduled return: for a dash of 0.4 s the state must still hold at
            // about 0.37 s and be "run" again at about 0.43 s.
            s.cluster.run(c.returnAfter - 0.03);
            EXPECT_EQ(r.player_State, c.expectState) << "back too early";
            s.cluster.run(0.06);
            EXPECT_EQ(r.player_State, "run");
            EXPECT_FALSE(r.dashLock);
        }
        s.cluster.run(0.5);  // anything else pending runs out
        r.wasJumpingSliding = false;
    }
}

// From x 2.751999 to 4.85 is about 2.098 units. Eight steps of 0.25 cover 2.0, and docking has to
// close the remaining 0.098.
TEST(LaneChange, FromLane1EndsExactlyOnLane3sMarkerWithDirectionNone) {
    Solo s;
    Player_Controller& r = s.r();
    s.placeInLane(1);
    float target = laneX(*s.client, 2);
    r.PerformMovement("right");
    float lastX = r.transform().position().x;
    int steps = 0;
    while (r.direction != "none" || r.currentLaneNumber != 2) {
        s.cluster.step();
        float x = r.transform().position().x;
        // The docking step is shorter than 0.25, but it has already cleared direction, so it is
        // left out of this check.
        if (r.direction == "right") {
            EXPECT_NEAR(x - lastX, 0.25f, 1e-4f) << "0.25 per step";
        }
        lastX = x;
        ASSERT_LT(++steps, 40);
    }
    // Exact equality holds only because docking takes over the marker's x; adding up steps of 0.25
    // would not land on it.
    EXPECT_EQ(r.transform().position().x, target);
    EXPECT_EQ(r.currentLaneNumber, 2);
    EXPECT_EQ(r.direction, "none");
    EXPECT_FALSE(r.isPlayerDashing);
    EXPECT_TRUE(r.dashLock) << "locked until changeStateToRun";
    s.cluster.run(0.5);
    EXPECT_FALSE(r.dashLock);
    EXPECT_EQ(r.transform().position().x, target) << "docked for good";
}

// The jump comes first and lasts 1.3 s, so the swipe three steps later changes the state and the
// lane but must leave the Jump animation alone.
TEST(LaneChange, ASwipeDuringAJumpChangesLanesWithoutTheDashAnimation) {
    Solo s;
    Player_Controller& r = s.r();
    s.placeInLane(0);
    r.PerformMovement("up");
    s.cluster.steps(3);
    r.PerformMovement("right");
    EXPECT_EQ(r.player_State, "r_dash");
    s.cluster.run(0.3);
    EXPECT_EQ(r.currentLaneNumber, 1);
    EXPECT_EQ(r.transform().position().x, laneX(*s.client, 1));
    for (auto& e : r.player_animator->history()) EXPECT_NE(e.state, "Right_Dash");
    EXPECT_EQ(r.player_animator->history().back().state, "Jump");
    // Copies apply the streamed dash state; while the jump lasts it plays no dash either.
    r.changePlayerAnimState();
    EXPECT_EQ(r.player_animator->history().back().state, "Jump");
}

// The rule is lopsided: speed rises by 0.5 a step, but a limit below the current speed is taken at
// once. Multiples of 0.5 are exact in float, so the list can be compared for equality.
TEST(ForwardSpeed, ClimbsHalfAUnitPerStepToTheLimitAndDropsBackInOneStep) {
    Solo s;
    Player_Controller& r = s.r();
    r.movementSpeed = 7.0f;
    r.speedLimit = 9.5f;
    std::vector<float> seen;
    for (int i = 0; i < 6; ++i) {
        s.cluster.step();
        seen.push_back(r.movementSpeed);
    }
    EXPECT_EQ(seen, (std::vector<float>{7.5f, 8.0f, 8.5f, 9.0f, 9.5f, 9.5f}));
    float z = r.transform().position().z;
    s.cluster.step();
    EXPECT_NEAR(r.transform().position().z - z, 9.5f * 0.02f, 1e-4f) << "moved by speed x step";
    r.NormalizeSpeed();
    s.cluster.step();
    EXPECT_EQ(r.movementSpeed, 7.0f);
}

TEST(ForwardSpeed, ALimitBelowTheNormalSpeedIsTheSpeed) {
    Solo s;
    Player_Controller& r = s.r();
    r.movementSpeed = 7.0f;
    r.speedLimit = 5.0f;  // a slow
    s.cluster.step();
    EXPECT_EQ(r.movementSpeed, 5.0f);
    s.cluster.step();
    EXPECT_EQ(r.movementSpeed, 5.0f);
    r.NormalizeSpeed();
    // Climbing by 0.5 from 5.0 to 7.0 takes exactly these four steps: 5.5, 6.0, 6.5, 7.0.
    s.cluster.steps(4);
    EXPECT_EQ(r.movementSpeed, 7.0f);
}

// Coasting takes 0.1 off per step while the speed is above zero, so it may end one step below it;
// the step after that sets it to exactly zero.
TEST(ForwardSpeed, AHitRunnerCoastsToExactlyZeroAndStays) {
    Solo s;
    Player_Controller& r = s.r();
    r.player_State = "land_hit";
    r.movementSpeed = 0.35f;
    s.cluster.steps(4);  // 0.25, 0.15, 0.05, -0.05
    EXPECT_LT(r.movementSpeed, 0.0f);
    s.cluster.step();
    EXPECT_EQ(r.movementSpeed, 0.0f);
    float z = r.transform().position().z;
    s.cluster.steps(5);
    EXPECT_EQ(r.movementSpeed, 0.0f);
    EXPECT_EQ(r.transform().position().z, z);
}

// In "idle" the speed is kept but not applied: it neither moves the runner nor runs down as it
// does after a hit.
TEST(ForwardSpeed, IdleAppliesNoForwardMotion) {
    Solo s;
    Player_Controller& r = s.r();
    r.player_State = "idle";
    r.movementSpeed = 7.0f;
    float z = r.transform().position().z;
    s.cluster.steps(5);
    EXPECT_EQ(r.transform().position().z, z);
    EXPECT_EQ(r.movementSpeed, 7.0f);
}

// In "land_hit" changeStateToRun only schedules changeStateToRunFromSlide, 2.0 s later. Calls at 0
// and 0.5 s therefore fall due at 2.0 and 2.5 s: the runner is still down at 1.95 s, up at 2.05 s,
// and the second call is still pending then.
TEST(Recovery, ASecondChangeStateToRunInLandHitReturnsAtTheFirstFromSlide) {
    Solo s;
    Player_Controller& r = s.r();
    r.player_State = "land_hit";
    r.isPlayerDashing = r.dashLock = true;
    r.changeStateToRun();
    s.cluster.run(0.5);
    r.changeStateToRun();
    EXPECT_EQ(r.pendingScheduled("changeStateToRunFromSlide"), 2);
    s.cluster.run(1.45);
    EXPECT_EQ(r.player_State, "land_hit");
    s.cluster.run(0.1);
    EXPECT_EQ(r.player_State, "run");
    EXPECT_FALSE(r.dashLock);
    EXPECT_EQ(r.pendingScheduled("changeStateToRunFromSlide"), 1);
}

TEST(Recovery, AHitDuringALaneChangeWaitsForChangeStateToRunFromSlide) {
    Solo s;
    Player_Controller& r = s.r();
    r.player_State = "land_hit";
    r.isReturningFromDash = true;
    r.isPlayerDashing = r.dashLock = true;
    r.player_State = "run";  // a state other than a hit: only the flag holds it
    // With isReturningFromDash set this call must not release the lock; changeStateToRunFromSlide
    // clears both the flag and the lock.
    r.changeStateToRun();
    EXPECT_TRUE(r.dashLock);
    r.changeStateToRunFromSlide();
    EXPECT_FALSE(r.isReturningFromDash);
    EXPECT_FALSE(r.dashLock);
}

TEST(WallRun, OnlyInsideAZoneAndTheMetricOnlyForTheLocalRunner) {
    RaceCluster cluster;
    RaceClient& a = cluster.add("Ada");
    Player_Controller& human = cluster.spawnRunner(a);
    // Both runners belong to the same client and are moved by it, so ownership cannot be what
    // keeps the bot's wall run out of the metric.
    Player_Controller& bot = cluster.spawnRunner(a, 3);
    ASSERT_TRUE(bot.isBot);
    ASSERT_TRUE(bot.isOwnedHere());
    auto& events = a.events();

    human.PerformMovement("left");  // lane 0, no zone
    EXPECT_EQ(human.player_State, "run");
    volumeAt(human, "Wall_Run", "WallRunLeft", 5, {2, 3, 30});
    cluster.step();
    ASSERT_TRUE(human.canPlayerWallRun);
    human.PerformMovement("left");
    EXPECT_EQ(human.player_State, "l_wall_run");
    EXPECT_EQ(events.metricCount("DoWallRun"), 1);

    // The bot has no lanes of its own here; its lane number alone decides the edge.
    bot.currentLaneNumber = 0;
    bot.canPlayerWallRun = true;
    bot.PerformMovement("left");
    EXPECT_EQ(bot.player_State, "l_wall_run");
    EXPECT_EQ(events.metricCount("DoWallRun"), 1) << "a bot's wall run records nothing";

    cluster.run(1.05);
    EXPECT_EQ(human.player_State, "run");
    // The zone ends 20 ahead of where the runner stood when it was placed; at 7 units per second,
    // five seconds cover about 35.
    cluster.run(4.0);  // past the zone's end
    EXPECT_FALSE(human.canPlayerWallRun);
}

// The fixture's road is a box 1 high centred at y -0.5, so its top is at 0, while the runner
// starts at 0.072. Setting isPlayerYFixed is what brings it down onto the road.
TEST(HeightGlue, AGluedRunnerStandsOnTheRoad) {
    Solo s;
    Player_Controller& r = s.r();
    EXPECT_FLOAT_EQ(r.transform().position().y, 0.072f);
    s.cluster.steps(3);
    EXPECT_FLOAT_EQ(r.transform().position().y, 0.072f) << "no glue outside a glued stretch";
    r.isPlayerYFixed = true;
    s.cluster.step();
    EXPECT_NEAR(r.transform().position().y, 0.0f, 1e-4f);
    float z = r.transform().position().z;
    s.cluster.steps(5);
    EXPECT_GT(r.transform().position().z, z) << "still running on the road";
}

// The scale falls by 0.09 per physics step: 1.0, 0.91, 0.82. The ninth step would give 0.19, so it
// stops at 0.2, and twelve samples are enough to reach that floor.
TEST(SlowMotion, TheTutorialSlowsTimeTo0Point2AndBringsItBack) {
    FixtureOptions o;
    o.tutorial = true;
    Solo s(o);
    Player_Controller& r = s.r();
    ASSERT_TRUE(r.isTutorial);
    auto& clock = s.client->world->clock();
    r.isTimeSlowing = true;
    // Per physics step: slowed time makes fewer steps per frame.
    std::vector<float> scales;
    auto steps = clock.physicsStepCount();
    while (scales.size() < 12) {
        s.cluster.step();
        // Records the scale once per physics step run in the last frame. A slowed frame may run
        // none and then adds nothing, so sampling per frame instead would repeat values.
        for (; steps < clock.physicsStepCount(); ++steps) scales.push_back(clock.timeScale());
    }
    EXPECT_NEAR(scales[0], 0.91f, 1e-4f);
    EXPECT_NEAR(scales[1], 0.82f, 1e-4f);
    EXPECT_FLOAT_EQ(scales.back(), 0.2f);
    r.isTimeSlowing = false;
    s.cluster.run(1.0);
    EXPECT_EQ(clock.timeScale(), 1.0f);
}
