// What the runner does on the track's volumes: the obstacle hit rule, protection, environment
// effects, speed blocks, the finish, wall-run zones, boss markers and height-glue toggles.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/milestones.h"
#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "game/enemy/boss_controller.h"
#include "race_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// Puts trigger volumes on a runner's path and checks what the contact does to its state, its
// protection, the volume itself and the recorded events. Solo holds a one-client cluster, with
// pointers to its client and runner, and most tests build on it; the boss marker test uses two
// clients to tell an owner's contact from a copy's. A test calls volumeAt, steps the cluster so
// that the contact happens, then runs on to check how long the effects last. The volume's tag
// picks the rule, and name prefixes such as "e_", "f_" and "b_" single out special objects.
struct Solo {
    RaceCluster cluster;
    RaceClient* client;
    Player_Controller* runner;
    Solo() {
        client = &cluster.add("Ada");
        runner = &cluster.spawnRunner(*client);
        cluster.run(1.1);  // the shield cooldown of the start has run out
    }
    Player_Controller& r() { return *runner; }
    engine::Button& button(const char* name) { return *client->find(name).getComponent<engine::Button>(); }
};

// Boss calls that reach a boss without its behaviour yet.
const std::vector<std::string> kBossCalls = {"StableBossY", "DeStableBossY"};
}  // namespace

TEST(ObstacleHitRule, FirstMatchingRowDecidesAndEveryOtherCombinationPasses) {
    struct Case {
        const char* obstacle;
        const char* state;
        const char* expect;  // state after the contact
        bool fromDash;       // held by isReturningFromDash
        float getsUpAfter;   // seconds to "run" again (0: passes)
    };
    // In the row for "Slide_Obstacle" in "jump" the runner goes to "jump_hit", is still down at
    // 2.3 s and runs again at 2.4 s, which brackets the 2.35 s of the table.
    const Case cases[] = {
        {"Land_Obstacle", "run", "land_hit", false, 2.0f},
        {"Land_Obstacle", "l_dash", "land_hit", true, 2.0f},
        {"Land_Obstacle", "r_dash", "land_hit", true, 2.0f},
        {"Land_Obstacle", "slide", "slide_hit", false, 2.0f},
        {"Land_Obstacle", "jump", "jump", false, 0},  // cleared
        {"Slide_Obstacle", "run", "land_hit", false, 2.0f},
        {"Slide_Obstacle", "l_dash", "land_hit", true, 2.0f},
        {"Slide_Obstacle", "jump", "jump_hit", false, 2.35f},
        {"Slide_Obstacle", "slide", "slide", false, 0},  // passed under
        {"Hit_Obstacle", "jump", "jump_hit", false, 2.35f},
        {"Hit_Obstacle", "run", "land_hit", false, 2.0f},
        {"Hit_Obstacle", "r_dash", "land_hit", true, 2.0f},
        {"Hit_Obstacle", "slide", "slide", false, 0},  // passed through
        {"Hit_Obstacle", "l_wall_run", "l_wall_run", false, 0},
        {"Land_Obstacle", "common_attack_all", "common_attack_all", false, 0},
        {"Hit_Obstacle", "land_hit", "land_hit", false, 0},  // already down
    };
    Solo s;
    Player_Controller& r = s.r();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.obstacle) + " in " + c.state);
        // The state is forced instead of played, and the dash flags and direction are cleared so
        // that nothing from the previous row decides this one.
        r.player_State = c.state;
        r.isPlayerDashing = r.dashLock = false;
        r.direction = "none";
        auto& obstacle = volumeAt(r, c.obstacle);
        s.cluster.step();
        EXPECT_EQ(r.player_State, c.expect);
        auto* volume = obstacle.getComponent<engine::BoxCollider>();
        bool hit = c.getsUpAfter > 0;
        // A volume counts as spent when its collider is gone or no longer registered; on a pass it
        // must stay registered.
        EXPECT_EQ(volume == nullptr || !volume->registered(), hit) << "a hit spends the volume";
        // Only a hit starts the grace, so a runner that passes stays unprotected.
        EXPECT_EQ(r.isPlayerProtected, hit);
        // Only a runner hit out of a dash carries this flag; the same hit from "run" leaves it
        // false.
        EXPECT_EQ(r.isReturningFromDash, c.fromDash);
        if (hit) {
            EXPECT_TRUE(r.dashLock);
            EXPECT_FALSE(s.button("CommonSkillUI1").interactable) << "skill buttons off";
            s.cluster.run(c.getsUpAfter - 0.05);
            EXPECT_EQ(r.player_State, c.expect) << "up too early";
            s.cluster.run(0.1);
            EXPECT_EQ(r.player_State, "run");
            EXPECT_TRUE(s.button("CommonSkillUI1").interactable) << "buttons back with the run";
        }
        // Longer than the 2.5 s of grace. A runner still protected would pass the next obstacle
        // and make that row fail for the wrong reason.
        s.cluster.run(2.6);  // grace over, the runner past the obstacle
        // Stops the whole test, because every later row depends on an unprotected runner.
        ASSERT_FALSE(r.isPlayerProtected);
        // Rows that pass leave the forced state in place, "slide" for example, so it is put back
        // by hand, as is the dash flag.
        r.player_State = "run";
        r.isReturningFromDash = false;
        s.client->world->destroy(obstacle);
    }
}

TEST(ObstacleHitRule, AHitGivesTwoAndAHalfSecondsOfGraceAndAMessage) {
    Solo s;
    Player_Controller& r = s.r();
    volumeAt(r, "Land_Obstacle", "Bench");
    s.cluster.step();
    ASSERT_EQ(r.player_State, "land_hit");
    auto& messages = s.client->events().actionMessages;
    // Stops here on any other size, so that reading the first entry below is valid. The list is
    // held by reference, so the later size checks see new messages too.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, ActionType::GotHit);
    EXPECT_EQ(messages[0].profileName, "obstacle");
    EXPECT_EQ(messages[0].characterName, "eva");
    // A second obstacle inside the grace does no harm and is not spent.
    s.cluster.run(2.2);
    // At 2.2 s the runner is up again after 2.0 s but still inside the 2.5 s of grace, the only
    // stretch where a second obstacle can test the protection alone.
    ASSERT_EQ(r.player_State, "run");
    auto& second = volumeAt(r, "Hit_Obstacle", "Van");
    s.cluster.step();
    EXPECT_EQ(r.player_State, "run");
    EXPECT_TRUE(second.getComponent<engine::BoxCollider>()->registered());
    EXPECT_EQ(messages.size(), 1u);
    // Together with the step before, this comes to a little over 2.6 s after the hit.
    s.cluster.run(0.4);
    EXPECT_FALSE(r.isPlayerProtected) << "2.5 s after the hit";
}

TEST(EnviromentInteraction, AShieldedRunnerBreaksABreakableObstacleWithoutAMessage) {
    Solo s;
    Player_Controller& r = s.r();
    // Protection is set directly, so no shield has to be deployed and no cooldown matters.
    r.isPlayerProtected = true;
    auto& crate = volumeAt(r, "Land_Obstacle", "e_Crate");
    s.cluster.step();
    EXPECT_EQ(r.player_State, "run");
    // The crate is switched off and not destroyed, so the reference to it can still be read here.
    EXPECT_FALSE(crate.activeSelf()) << "exploded off the track";
    auto* pieces = s.client->world->find("e_Crate pieces");
    ASSERT_TRUE(pieces);
    EXPECT_TRUE(pieces->getComponent<engine::ParticleEffect>()->isPlaying());
    EXPECT_TRUE(s.client->events().actionMessages.empty());
    s.cluster.run(0.2);
    bool debris = false;
    // The clip is matched by its "Debris_" beginning, so any of the debris sounds will do. It is
    // looked for among the runner's own children, not on the crate, which is inactive by now.
    for (auto* child : r.gameObject().children())
        if (auto* src = child->getComponent<engine::AudioSource>()) debris = debris || src->clip.rfind("Debris_", 0) == 0;
    EXPECT_TRUE(debris) << "a debris clip after 0.1 s";
}

TEST(EnviromentInteraction, ABurningObstacleThatHitsSetsTheRunnerOnFireAndTellsTwice) {
    Solo s;
    Player_Controller& r = s.r();
    volumeAt(r, "Hit_Obstacle", "f_Stall");
    s.cluster.step();
    EXPECT_EQ(r.player_State, "land_hit");
    EXPECT_TRUE(r.gameObject().findChild("Fire_Effect"));
    // A plain obstacle leaves one message; the burning one adds a second.
    EXPECT_EQ(s.client->events().actionMessages.size(), 2u);
    // Protected, a burning object does nothing.
    s.cluster.run(3.0);
    r.isPlayerProtected = true;
    auto& stall = volumeAt(r, "Hit_Obstacle", "f_Stall2");
    s.cluster.step();
    // Unlike a breakable crate, a burning object stays in place when a protected runner meets it.
    EXPECT_TRUE(stall.activeSelf());
    EXPECT_EQ(s.client->events().actionMessages.size(), 2u);
}

TEST(SpeedBlock, RaisesTheLimitTo9Point5AndFourSecondsLaterBackTo7) {
    Solo s;
    Player_Controller& r = s.r();
    // The volume has no tag of its own, so its name has to mark it as a speed block.
    volumeAt(r, "Untagged", "b_Speed");
    s.cluster.step();
    EXPECT_FLOAT_EQ(r.speedLimit, 9.5f);
    // The limit jumps at the contact, while the actual speed is given a few steps to climb up to
    // it.
    s.cluster.steps(6);
    EXPECT_FLOAT_EQ(r.movementSpeed, 9.5f);
    EXPECT_TRUE(r.gameObject().findChild("speedEffect")) << "StartCommonParticleRemote 4 on every client";
    s.cluster.run(3.8);
    EXPECT_FLOAT_EQ(r.speedLimit, 9.5f);
    // Crosses the four seconds. The speed must come down with the limit and not stay at 9.5.
    s.cluster.run(0.2);
    EXPECT_FLOAT_EQ(r.speedLimit, 7.0f);
    EXPECT_FLOAT_EQ(r.movementSpeed, 7.0f);
}

TEST(FinishLine, TheOwnersRunnerFinishesOnceAndTheLocalOneAnnouncesIt) {
    Solo s;
    Player_Controller& r = s.r();
    auto& milestones = s.client->world->system<engine::Milestones>();
    volumeAt(r, "EndScene", "FinishLine", 0, {9, 4, 0.5f});
    s.cluster.step();
    EXPECT_TRUE(r.hasFinished());
    EXPECT_TRUE(milestones.reached("finish"));
    ASSERT_EQ(s.client->events().finishes.size(), 1u);
    EXPECT_EQ(s.client->events().finishes[0].viewId, r.viewId());
    // A second finish line under the same tag and name: the runner has already finished, so the
    // count stays at one.
    volumeAt(r, "EndScene", "FinishLine", 0, {9, 4, 0.5f});
    s.cluster.step();
    EXPECT_EQ(s.client->events().finishes.size(), 1u);
}

TEST(StableY, TwoVolumesSwitchTheGlueOnThenOffAndTellTheBoss) {
    Solo s;
    Player_Controller& r = s.r();
    // Done before the runner meets the volumes, so that the calls they send have a boss to go to.
    s.client->match().SpawnBoss();  // the boss is on the course
    volumeAt(r, "StableY", "BridgeStart", 0.5f, {9, 4, 0.5f});
    s.cluster.step();
    EXPECT_TRUE(r.isPlayerYFixed);
    volumeAt(r, "StableY", "BridgeEnd", 1.5f, {9, 4, 0.5f});
    // The second volume lies further ahead, so the runner needs a moment to reach it. The same tag
    // now switches the glue off, so the order of contacts decides and not the object's name.
    s.cluster.run(0.4);
    EXPECT_FALSE(r.isPlayerYFixed);
    EXPECT_TRUE(s.client->saw("StableBossY"));
    EXPECT_TRUE(s.client->saw("DeStableBossY"));
    // Errors from the two boss calls are allowed here; any other error fails the test.
    EXPECT_TRUE(s.client->errorsExcept(kBossCalls).empty());
}

TEST(BossMarkers, ABotOnTheMasterSpawnsTheBossAndItsCopyElsewhereDoesNot) {
    RaceCluster cluster;
    RaceClient& master = cluster.add("Ada");
    RaceClient& other = cluster.add("Bea");
    Player_Controller& bot = cluster.spawnRunner(master, 3);
    // The shared view id is what ties the bot on the master to its copy on the other client.
    Player_Controller* copy = other.runnerWithView(bot.viewId());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isBot) << "MarkAsBot reached the copy";
    EXPECT_FALSE(copy->isOwnedHere());

    // The copy's contact has to be tested first: once the bot itself has touched a marker, the
    // boss is active on both clients and this check could no longer tell anything.
    volumeAt(*copy, "BossSpawn", "BossTrigger", 0, {9, 4, 1});
    cluster.run(0.2);
    EXPECT_FALSE(other.find("DarkMage").activeSelf()) << "a copy's contact sends nothing";

    volumeAt(bot, "BossSpawn", "BossTrigger", 0, {9, 4, 1});
    cluster.run(0.2);
    EXPECT_TRUE(master.find("DarkMage").activeSelf());
    EXPECT_TRUE(other.find("DarkMage").activeSelf());

    volumeAt(bot, "BossFinish", "BossFinish", 0, {9, 4, 1});
    cluster.run(0.2);
    // One call on each client: the bot's contact reaches both, and its copy does not add a second.
    EXPECT_EQ(master.find("DarkMage").getComponent<BossController>()->disappearCalls(), 1);
    EXPECT_EQ(other.find("DarkMage").getComponent<BossController>()->disappearCalls(), 1);
    // The text after the check is only built when it fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(master.errors.empty()) << master.errors.front();
    EXPECT_TRUE(other.errors.empty()) << other.errors.front();
}
