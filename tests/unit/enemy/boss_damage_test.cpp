// The boss's health: hits of 25 and 50, one death however many hits follow, the all-runner skills
// costing one hit each, the skills' effects on it and the score of a bolt's hit.
#include <gtest/gtest.h>

#include <cmath>

#include "contract/race_score.h"
#include "engine/animation/animator.h"
#include "engine/audio/particle_effect.h"
#include "engine/world.h"
#include "game/manager/task_hooks.h"
#include "boss_fixture.h"

using namespace dv;
using namespace dv::testing;
using net::RpcTarget;

namespace {
// Reads the hooks of this client's own world, so a defeat has to be recorded separately on each
// client.
int defeats(const MatchClient& c) { return c.world->system<game::ManagerHooks>().count(TaskMetric::DefeatBoss); }
}  // namespace

// Each case stops one hit short of the kill to show the boss still alive, lands the killing hit,
// then sends two more. The later runs follow the death through its exit animation to removal on
// every client.
TEST(BossDamage, CommonAndUltimateHitsKillTheRaceAndTheTutorialBoss) {
    struct Case {
        bool tutorial;
        bool ultimate;
        int hitsToKill;
    };
    // The race boss has 250 health: ten hits of 25 or five of 50. Three common hits for the
    // tutorial boss mean its health lies above 50 and is at most 75.
    const Case cases[] = {{false, false, 10}, {false, true, 5}, {true, false, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.tutorial ? "tutorial" : "race") << (c.ultimate ? " ultimate" : " common"));
        // The race with two clients, the hits coming from the one that is not the master; the
        // tutorial alone in its room.
        BossRoom room = c.tutorial ? BossRoom({setup("Anka")}, "Tutorial") : BossRoom({setup("Anka"), setup("Bora")});
        room.spawnBoss();
        MatchClient& hitter = *room.clients.back();
        // Counting from 1 sends hitsToKill - 1 hits. For the common race case that is nine,
        // leaving 250 - 225 = 25.
        for (int i = 1; i < c.hitsToKill; ++i) {
            room.bossView(hitter).RPC("TakeDamage", RpcTarget::All, c.ultimate);
            room.cl.run(0.2);
        }
        for (auto* client : room.clients) {
            EXPECT_GT(room.boss(*client).bossHealth, 0) << client->setup.nickname;
            EXPECT_EQ(room.boss(*client).animationState, "takedamage");
            EXPECT_FALSE(room.boss(*client).isDying());
        }
        room.bossView(hitter).RPC("TakeDamage", RpcTarget::All, c.ultimate);
        room.cl.run(0.2);
        // Hits after the last one change nothing (the master's stream keeps correcting health).
        room.bossView(hitter).RPC("TakeDamage", RpcTarget::All, c.ultimate);
        room.bossView(*room.clients[0]).RPC("TakeDamage", RpcTarget::All, false);
        room.cl.run(0.3);
        for (auto* client : room.clients) {
            BossController& boss = room.boss(*client);
            EXPECT_TRUE(boss.isDying()) << client->setup.nickname;
            EXPECT_LE(boss.bossHealth, 0);
            EXPECT_EQ(boss.animationState, "die");
            EXPECT_TRUE(boss.bossAnimator->getBool("isDead"));
            EXPECT_FALSE(boss.isFollowingPlayers);
            // Checked half a second after the killing hit, while Die is still waiting; the longer
            // run below would let it fire and leave nothing pending.
            EXPECT_EQ(boss.pendingScheduled("Die"), 1) << "Die is scheduled once";
            EXPECT_EQ(defeats(*client), 1) << "DefeatBoss is recorded once";
            EXPECT_EQ(client->linesWith("The boss is defeated").size(), 1u);
        }
        room.cl.run(2.0);  // Die: the parent fades to its exit
        for (auto* client : room.clients) {
            auto* root = client->world->find("DarkMageRoot");
            ASSERT_TRUE(root) << client->setup.nickname;
            auto* exit = root->getComponent<engine::Animator>();
            // The exit state is next while the animator is still blending into it and current once
            // the blend is over, so either one counts.
            EXPECT_TRUE(exit->nextState() == "Dark_Mage_Exit" || exit->currentState() == "Dark_Mage_Exit");
        }
        room.cl.run(1.2);  // and the boss is removed a second later
        for (auto* client : room.clients) {
            EXPECT_FALSE(client->world->find("DarkMageRoot")) << client->setup.nickname;
            EXPECT_FALSE(client->match().Boss);
            // The text after << is evaluated only when the check fails, so front() is not reached
            // on an empty list.
            EXPECT_TRUE(client->errors.empty()) << client->errors.front();
        }
    }
}

// Every client shows a fire-to-all or frost-to-all effect, but only the caster's client sends the
// hit it costs: n players each casting once cost 25 × n, not 25 × n × n.
TEST(BossDamage, AllRunnerSkillsFromNClientsCostTwentyFiveEach) {
    // The expected health is 225, 200 and 175. If every client sent a hit for every cast, two
    // clients would cost 100 and three 225; with one client both rules give 225, so only the
    // larger rooms tell them apart.
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(::testing::Message() << n << " casting clients");
        std::vector<PlayerSetup> players;
        for (int i = 0; i < n; ++i) players.push_back(setup("Player" + std::to_string(i + 1)));
        BossRoom room(players);
        room.spawnBoss();
        // Each client casts once through its own view of the boss, with fire and frost
        // alternating, so rooms of two or more mix both skills.
        for (int i = 0; i < n; ++i)
            room.bossView(*room.clients[static_cast<std::size_t>(i)])
                .RPC("StartDamageEffect", RpcTarget::All, std::string(i % 2 ? "frost_all" : "fire_all"));
        // Long enough to pass the 0.7 s between a cast and its damage.
        room.cl.run(1.5);
        for (auto* client : room.clients)
            EXPECT_FLOAT_EQ(room.boss(*client).bossHealth, 250.0f - 25.0f * static_cast<float>(n))
                << client->setup.nickname;
    }
}

// The words are sent to one boss in sequence, so later steps depend on the time and health left by
// earlier ones. A single client keeps each all-runner skill at one hit of 25.
TEST(BossDamage, EachWordShowsItsEffectOnTheBoss) {
    BossRoom room({setup("Anka", "ENG", "off")});
    room.spawnBoss();
    MatchClient& a = room.master();
    BossController& boss = room.boss(a);
    auto& view = room.bossView(a);
    auto childNamed = [&](const char* name) { return boss.gameObject().findChild(name); };
    auto* frost = boss.Frost_After->getComponent<engine::ParticleEffect>();

    view.RPC("StartDamageEffect", RpcTarget::All, std::string("electric"));
    room.cl.run(0.1);
    EXPECT_FALSE(frost->isPlaying());
    EXPECT_TRUE(boss.isAbleToAttack);
    EXPECT_FLOAT_EQ(boss.bossHealth, 250.0f) << "electric shows nothing on the boss";

    view.RPC("StartDamageEffect", RpcTarget::All, std::string("frost"));
    room.cl.run(0.1);
    EXPECT_TRUE(frost->isPlaying());

    view.RPC("StartDamageEffect", RpcTarget::All, std::string("fire"));
    room.cl.run(0.1);
    // Searched for in the whole world, not among the boss's children, because the effect has to
    // stay on the ground when the boss moves on.
    auto* ground = a.world->find("Ground_Damage");
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->parent(), nullptr) << "left where the boss was";

    view.RPC("StartDamageEffect", RpcTarget::All, std::string("chain"));
    room.cl.run(0.1);
    auto* chain = childNamed("bossSlowEffect");
    ASSERT_TRUE(chain);
    EXPECT_FALSE(chain->getComponentInChildren<engine::AudioSource>(true)) << "silent with the sound off";
    EXPECT_FALSE(boss.isAbleToAttack);
    room.cl.run(5.0);
    EXPECT_TRUE(boss.isAbleToAttack) << "five real seconds";

    view.RPC("StartDamageEffect", RpcTarget::All, std::string("silence"));
    room.cl.run(0.1);
    EXPECT_TRUE(childNamed("silenceCommonRemote"));
    EXPECT_FALSE(boss.isAbleToAttack);
    // Silence is now 6.1 s old and the chain effect, started before the previous five-second wait,
    // about 11.2 s old, so both are past their removal times.
    room.cl.run(6.0);
    EXPECT_FALSE(childNamed("silenceCommonRemote")) << "removed after 6 s";
    EXPECT_FALSE(childNamed("bossSlowEffect")) << "removed after 8 s";

    view.RPC("StartDamageEffect", RpcTarget::All, std::string("fire_all"));
    room.cl.run(0.5);
    EXPECT_TRUE(childNamed("fireballCommonAllEffect"));
    EXPECT_FLOAT_EQ(boss.bossHealth, 250.0f) << "the damage follows 0.7 s later";
    // Brings the cast to 0.8 s, just past the damage delay; the check before it was made at 0.5 s.
    room.cl.run(0.3);
    EXPECT_FLOAT_EQ(boss.bossHealth, 225.0f);
    room.cl.run(6.1);
    EXPECT_FALSE(childNamed("fireballCommonAllEffect"));

    // The frost effect was started by the earlier word. Stopping it first means that finding it
    // playing below proves frost_all started it again.
    frost->stop();
    view.RPC("StartDamageEffect", RpcTarget::All, std::string("frost_all"));
    room.cl.run(1.0);
    EXPECT_TRUE(childNamed("frostCommonAllEffect"));
    EXPECT_TRUE(frost->isPlaying());
    EXPECT_FLOAT_EQ(boss.bossHealth, 200.0f);
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
}

TEST(BossDamage, ABoltsHitOnTheBossCreditsTheShooterEverywhere) {
    BossRoom room({setup("Anka"), setup("Bora")});
    room.spawnBoss();
    MatchClient& b = *room.clients[1];
    // The view id names the same runner in every client's world, so it can be sent from one client
    // and matched on the others.
    int shooter = room.runner(b).viewId();
    room.boss(b).GiveScore(shooter);
    // No runner has this id, so the score must reach no one; a stray credit would break the 200 or
    // the 0 expected below.
    room.boss(b).GiveScore(999);  // nobody
    room.cl.run(0.3);
    for (auto* c : room.clients) {
        // Goes through the runners in this client's world, its own and the copies of other
        // players', so the score has to agree on both clients.
        for (auto* pc : c->world->findComponents<Player_Controller>())
            EXPECT_EQ(pc->playerScore, pc->viewId() == shooter ? 200 : 0) << c->setup.nickname << " " << pc->viewId();
    }
}

// All three requests arrive, yet the exit line is logged once. Health reaches zero here without a
// death, so isDying and the defeat count are what separate leaving from being killed.
TEST(BossDamage, ALeavingBossTakesNoHitsAndLeavesOnce) {
    BossRoom room({setup("Anka"), setup("Bora")});
    room.spawnBoss();
    auto& network = *room.master().world->find("Network")->getComponent<game::GameNetworkView>();
    for (int i = 0; i < 3; ++i) network.RPC("DisappearBoss", RpcTarget::AllBufferedViaServer);  // each runner
    room.cl.run(0.3);
    // Sent after the departure has begun; an ultimate hit accepted now could wrongly start a
    // death.
    room.bossView(*room.clients[1]).RPC("TakeDamage", RpcTarget::All, true);
    room.cl.run(1.2);
    for (auto* c : room.clients) {
        BossController& boss = room.boss(*c);
        EXPECT_EQ(boss.disappearCalls(), 3);
        EXPECT_TRUE(boss.isLeaving());
        EXPECT_FALSE(boss.isDying());
        EXPECT_EQ(boss.animationState, "exit");
        EXPECT_EQ(boss.bossHealth, 0) << "DisappearExtension ends its health";
        EXPECT_EQ(c->linesWith("The boss leaves the course").size(), 1u);
        EXPECT_EQ(defeats(*c), 0) << "a boss that left was not defeated";
    }
    // About 8.1 s have passed since the requests by the end of this run, and the boss must be gone
    // from both worlds.
    room.cl.run(6.6);
    for (auto* c : room.clients) EXPECT_FALSE(c->world->find("DarkMageRoot")) << c->setup.nickname;
}

// The backend bounds a save's silver by the highest race score, which counts the boss's hits.
TEST(BossDamage, TheBackendsScoreBoundKnowsTheBossesHealthAndSmallestHit) {
    // The game and the backend keep separate constants, so changing one side alone has to fail
    // here. At 250 health and 25 a hit, a boss takes at most ten hits before it dies.
    EXPECT_EQ(contract::RaceScoring::kBossHealth, static_cast<std::int64_t>(BossController::kRaceHealth));
    EXPECT_EQ(contract::RaceScoring::kSmallestBossDamage, static_cast<std::int64_t>(BossController::kCommonDamage));
    // Keeps the common hit the smallest. If the ultimate ever dealt less, the line above would be
    // comparing the backend's value with the wrong hit.
    EXPECT_LE(BossController::kCommonDamage, BossController::kUltimateDamage);
}
