// The observed streams: PlayerSync carries a runner's state name to its copies, BossSync the
// boss's animation state and health; both pause for a second on StopSending.
#include <gtest/gtest.h>

#include "game/enemy/boss_controller.h"
#include "game/enemy/boss_sync.h"
#include "game/networking/game_network_view.h"
#include "game/player/player_sync.h"
#include "game/player/player_controller.h"
#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
PlayerSetup player(const char* nickname, const char* character) {
    PlayerSetup p;
    p.nickname = nickname;
    p.character = character;
    return p;
}

// Finds a runner by its network view id in one client's world. The same id gives the owner on
// client a and its copy on client b, which is how the tests below compare the two ends of one
// stream. The result is dereferenced unchecked, so the runner must already be out.
Player_Controller& controllerOf(MatchClient& c, int viewId) {
    return *c.runnerWithView(viewId)->gameObject().getComponentInChildren<Player_Controller>();
}

// Two players whose runners are out (spawned on joining) and dressed everywhere.
struct TwoRunners {
    MatchCluster cl;
    MatchClient* a;
    MatchClient* b;
    TwoRunners() {
        // Set before the first add, so that both clients start with automatic spawning on.
        cl.beforeStart = [](MatchClient& c) { c.match().autoSpawnPlayer = true; };
        a = &cl.add(player("Anka", "igor"));
        // Client a has to be in the room before b is added: the boss test takes a's world as the
        // master's.
        EXPECT_TRUE(cl.untilInRoom(*a));
        b = &cl.add(player("Bora", "mary"));
        EXPECT_TRUE(cl.untilInRoom(*b));
        cl.run(1.0);
    }
};
}  // namespace

TEST(PlayerSync, CopiesFollowTheOwnersStateAndTheOwnerAloneHasTheCamera) {
    TwoRunners m;
    Player_Controller& owner = controllerOf(*m.a, 1001);
    Player_Controller& copy = controllerOf(*m.b, 1001);
    EXPECT_TRUE(owner.gameObject().findChild("Camera")->activeSelf());
    EXPECT_FALSE(copy.gameObject().findChild("Camera")->activeSelf());

    owner.player_State = "jump";
    m.cl.run(0.3);
    EXPECT_EQ(copy.player_State, "jump");
    // The copy is still blending 0.3 s after the change, so the new state is read as the
    // animator's next one.
    EXPECT_EQ(copy.player_animator->nextState(), "Jump");
    EXPECT_EQ(owner.player_animator->currentState(), "Run")
        << "the owner's own animation is not the stream's";
}

TEST(PlayerSync, StopSendingHoldsTheCopyForOneSecondFromTheFirstCall) {
    TwoRunners m;
    Player_Controller& owner = controllerOf(*m.a, 1001);
    Player_Controller& copy = controllerOf(*m.b, 1001);
    auto& ownView = *owner.gameObject().getComponent<game::GameNetworkView>();
    ownView.RPC("StopSending", net::RpcTarget::All);
    m.cl.run(0.5);
    // With the first call at 0 s, this one comes at 0.5 s and the check below at 0.9 s, still
    // inside the first hold.
    ownView.RPC("StopSending", net::RpcTarget::All);  // a second hit half a second later
    owner.player_State = "slide";
    m.cl.run(0.4);
    EXPECT_EQ(copy.player_State, "run") << "held while the stream is paused";
    EXPECT_FALSE(copy.gameObject().getComponent<PlayerSync>()->IsSending);
    // The first StartSending comes one second after the first StopSending reached the copy.
    m.cl.run(0.35);
    // Now 1.25 s after the first call. A hold restarted by the second call would last until 1.5 s,
    // so sending again here shows that a repeated call does not extend the pause.
    EXPECT_TRUE(copy.gameObject().getComponent<PlayerSync>()->IsSending);
    EXPECT_EQ(copy.player_State, "slide");
}

TEST(PlayerSync, AValueArrivingDuringATransitionIsStoredWithoutChangingTheAnimation) {
    TwoRunners m;
    Player_Controller& owner = controllerOf(*m.a, 1001);
    Player_Controller& copy = controllerOf(*m.b, 1001);
    copy.player_animator->crossFade("Idle", 4.0f);  // a long fade under way on the copy
    owner.player_State = "jump";
    m.cl.run(0.3);
    EXPECT_EQ(copy.player_State, "jump");
    EXPECT_EQ(copy.player_animator->nextState(), "Idle");
}

TEST(BossSync, TheMastersBossStateReachesTheOthersOutsideTransitions) {
    TwoRunners m;
    auto& view = *m.a->world->find("Network")->getComponent<game::GameNetworkView>();
    view.RPC("SpawnBoss", net::RpcTarget::AllBufferedViaServer);
    m.cl.run(0.3);
    auto* masterBoss = m.a->world->find("DarkMage");
    auto* otherBoss = m.b->world->find("DarkMage");
    ASSERT_TRUE(masterBoss && otherBoss) << "SpawnBoss activated the boss everywhere";
    auto& master = *masterBoss->getComponent<BossController>();
    auto& other = *otherBoss->getComponent<BossController>();

    master.animationState = "attack2";
    master.bossHealth = 80.0f;
    m.cl.run(0.3);
    EXPECT_EQ(other.animationState, "attack2");
    EXPECT_FLOAT_EQ(other.bossHealth, 80.0f);
    EXPECT_EQ(other.bossAnimator->nextState(), "Attack2");

    // A 3 s fade outlasts the 0.3 s run, so the next values arrive in mid-transition: both fields
    // are stored while the animator keeps heading for TakeDamage.
    other.bossAnimator->crossFade("TakeDamage", 3.0f);
    master.animationState = "attack3";
    master.bossHealth = 60.0f;
    m.cl.run(0.3);
    EXPECT_EQ(other.animationState, "attack3");
    EXPECT_FLOAT_EQ(other.bossHealth, 60.0f);
    EXPECT_EQ(other.bossAnimator->nextState(), "TakeDamage") << "stored, not applied, during the transition";

    // Called directly on the copy and not as an RPC, so the master's own BossSync is not paused.
    // After 0.5 s the old 60 still stands; after 1.2 s in all the pause is over and 40 has come in
    // without a further change by the master.
    otherBoss->getComponent<BossSync>()->StopSendingBoss();
    master.bossHealth = 40.0f;
    m.cl.run(0.5);
    EXPECT_FLOAT_EQ(other.bossHealth, 60.0f);
    m.cl.run(0.7);
    EXPECT_FLOAT_EQ(other.bossHealth, 40.0f);

    view.RPC("DisappearBoss", net::RpcTarget::AllBufferedViaServer);
    m.cl.run(0.3);
    EXPECT_EQ(master.disappearCalls(), 1);
    EXPECT_EQ(other.disappearCalls(), 1);
}
