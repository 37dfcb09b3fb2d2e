// Damage: the readiness window, protection, the stun by state, the credit rule, score and the
// vibration.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "game/containers/preference_keys.h"

using namespace dv;
using namespace dv::testing;
using Kind = game::CombatMessages::Message::Kind;

namespace {
// Counts the messages of one action type that client c was shown, which is how these tests tell a
// real hit from a shielded or an ignored one.
int actions(RaceClient& c, ActionType type) {
    return messages(c).count(Kind::Action, static_cast<int>(type));
}
}  // namespace

TEST(TakeDamage, OnlyTheFirstHitOfTwoSecondsCounts) {
    for (bool protectedAtThird : {false, true}) {
        SCOPED_TRACE(protectedAtThird ? "protected at the third hit" : "unprotected at the third hit");
        Combat game({"eva"});
        auto& c = game.client(0);
        auto& ada = game.runner(0);
        ada.TakeDamage("igor", "Bea", 1, 0, false);
        EXPECT_EQ(actions(c, ActionType::GotHit), 1);
        EXPECT_FALSE(ada.isDamageReceiveReady);
        game.run(1.0);
        ada.TakeDamage("igor", "Bea", 1, 0, false);
        EXPECT_EQ(actions(c, ActionType::GotHit), 1) << "the second hit, 1 s later, is ignored";
        EXPECT_EQ(actions(c, ActionType::GotShieldHit), 0);
        // 2.1 s after the first hit the 2 s window is over, though the 2.5 s of protection still
        // runs. Had the ignored hit at 1 s restarted the window, the runner would not be ready
        // yet.
        game.run(1.1);
        EXPECT_TRUE(ada.isDamageReceiveReady);
        EXPECT_TRUE(ada.isPlayerProtected) << "a processed hit protects for 2.5 s";
        // Sets the flag by hand, so both outcomes are tried at the same moment: protected gives a
        // shield hit and leaves GotHit at 1, unprotected raises GotHit to 2.
        ada.isPlayerProtected = protectedAtThird;
        ada.TakeDamage("igor", "Bea", 1, 0, false);
        EXPECT_EQ(actions(c, ActionType::GotHit), protectedAtThird ? 1 : 2);
        EXPECT_EQ(actions(c, ActionType::GotShieldHit), protectedAtThird ? 1 : 0);
        EXPECT_FALSE(ada.isDamageReceiveReady) << "the window starts again either way";
    }
}

TEST(TakeDamage, TheHitPoseAndTheWayBackDependOnTheState) {
    struct Case {
        const char* state;
        const char* hitState;
        double backAfter;  // seconds until "run"; 0: the state is left alone
    };
    // Ground states come back after 2 s and airborne ones after 2.35 s. An attack or a hit pose
    // already showing is not replaced, so hitState repeats state there.
    const Case cases[] = {
        {"run", "land_hit", 2.0},         {"slide", "slide_hit", 2.0},
        {"r_dash", "land_hit", 2.0},      {"jump", "jump_hit", 2.35},
        {"l_wall_run", "jump_hit", 2.35}, {"common_attack_2", "common_attack_2", 0},
        {"land_hit", "land_hit", 0},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.state);
        Combat game({"eva"});
        auto& ada = game.runner(0);
        ada.player_State = k.state;
        ada.TakeDamage("boss", "Boss", 2, 99, false);
        EXPECT_EQ(ada.player_State, k.hitState);
        // With the state left alone there is no pose to return from, so the timing checks do not
        // apply.
        if (k.backAfter == 0) continue;
        EXPECT_TRUE(ada.isPlayerDashing);
        EXPECT_TRUE(ada.dashLock);
        EXPECT_EQ(ada.isReturningFromDash, std::string(k.state) == "r_dash");
        auto* animator = ada.player_animator.get();
        // Accepts either sign of the pose, as the blend may still be under way or already have
        // left "Run".
        EXPECT_TRUE(animator->isInTransition() || animator->currentState() != "Run")
            << "the hit pose cross-fades";
        // Brackets the return within 0.05 s on each side: for 2.35 the state is checked at 2.30,
        // when it must not be "run", and at 2.40, when it must.
        game.run(k.backAfter - 0.05);
        EXPECT_NE(ada.player_State, "run");
        game.run(0.1);
        EXPECT_EQ(ada.player_State, "run");
        EXPECT_FALSE(ada.dashLock);
    }
}

// Who a processed hit credits, by the senderID it carries (on Bea's runner).
TEST(TakeDamage, CreditGoesToTheRunnerNamedBySenderButNeverToTheVictim) {
    enum Sender { Ada, Bea, Nobody };
    struct Case {
        Sender sender;
        bool isUltimate;
        int adaPoints;
        const char* shownName;
    };
    // The points depend on the sender alone, and isUltimate changes just the name shown: Ada's
    // ordinary hit keeps "given", while her ultimate replaces it with "Ada".
    const Case cases[] = {
        {Ada, false, 100, "given"},
        {Ada, true, 100, "Ada"},   // an ultimate names the credited runner's player
        {Bea, false, 0, "given"},  // the victim's own id: a fire-to-all report of its own client
        {Nobody, false, 0, "given"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << "sender " << k.sender << (k.isUltimate ? " ultimate" : ""));
        Combat game({"eva", "igor"});
        auto& bea = game.runner(1);
        bea.isDamageReceiveReady = true;
        // 4242 stands for an id that belongs to neither runner, so there is nobody to credit.
        int sender = k.sender == Ada ? game.runner(0).viewId() : k.sender == Bea ? bea.viewId() : 4242;
        bea.TakeDamage("eva", "given", 1, sender, k.isUltimate);
        // Gives the score time to travel, because the loop below expects the same totals on both
        // clients and not just on the victim's.
        game.run(0.3);
        for (std::size_t c = 0; c < 2; ++c) {
            EXPECT_EQ(game.copy(c, 0).playerScore, k.adaPoints);
            EXPECT_EQ(game.copy(c, 1).playerScore, 0);
        }
        // Read on Bea's client, since the victim's owner is the one that processes the hit and
        // shows the message.
        auto* hit = messages(game.client(1)).last(Kind::Action);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->profileName, k.shownName);
    }
}

TEST(TakeDamage, OnlyTheOwnerActsAndOnlyAHumanDeviceVibrates) {
    Combat game({"eva", "igor"});
    auto& bea = game.runner(1);
    auto& copyOfBea = game.copy(0, 1);
    // Called directly on Ada's copy of Bea's runner and not sent as an RPC, so any effect could
    // come only from the copy itself.
    copyOfBea.TakeDamage("eva", "Ada", 1, game.runner(0).viewId(), false);
    game.run(0.2);
    EXPECT_EQ(bea.player_State, "run") << "a copy ignores the call";
    EXPECT_EQ(copyOfBea.player_State, "run");

    for (std::string vibration : {"on", "off"}) {
        SCOPED_TRACE("Vibration " + vibration);
        PrefKeys::set(game.client(1).world->prefs(), PrefKeys::Vibration, vibration);
        int before = game.client(1).world->app().vibrations();
        // The first pass leaves the runner not ready and protected. Without resetting both, the
        // "off" pass would see no vibration merely because the hit was ignored or shielded, and
        // would prove nothing about the setting.
        bea.isDamageReceiveReady = true;
        bea.isPlayerProtected = false;
        bea.TakeDamage("eva", "Ada", 1, 0, false);
        EXPECT_EQ(game.client(1).world->app().vibrations() - before, vibration == "on" ? 1 : 0);
    }
}

TEST(AddToScore, AStunScoreCountsAFaintAndATaskOnlyOnTheOwnersClient) {
    Combat game({"eva", "igor"});
    auto* view = game.runner(0).networkView.get();
    // Sent to All, so both clients add 100 and 200 to their own copy of Ada's runner and reach
    // 300. One of the two calls counts as a faint, which is why faintedCount is 1 and not 2.
    view->RPC("AddToScore", services::net::RpcTarget::All, 100);
    view->RPC("AddToScore", services::net::RpcTarget::All, 200);
    game.run(0.2);
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(game.copy(c, 0).playerScore, 300);
        EXPECT_EQ(game.copy(c, 0).faintedCount, 1);
    }
    // Both clients ran the same calls, yet the task moves on Ada's client alone; otherwise Bea
    // would gain progress from a stun that was not hers.
    EXPECT_EQ(hooks(game.client(0)).count(TaskMetric::EnemyStunned), 1);
    EXPECT_EQ(hooks(game.client(1)).count(TaskMetric::EnemyStunned), 0);
}
