// Homing bolts in a race: the approach warning, which client applies a hit, and what a hit on a
// runner or on the boss does.
#include "game/player/projectile.h"

#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "game/player/projectile_rule.h"

using namespace dv;
using namespace dv::testing;
using Kind = game::CombatMessages::Message::Kind;

namespace {
// On every client, a bolt like the boss's (sender 99 unless given) at that client's copy of the
// runner, `ahead` units in front of it.
void boltAt(Combat& game, std::size_t victim, const char* type, float ahead = 12.0f,
            int sender = game::ProjectileRule::kBossSender) {
    for (std::size_t c = 0; c < game.clients.size(); ++c) {
        auto& target = game.copy(c, victim).gameObject();
        auto from = target.transform.position() + engine::Vec3{0, 3.0f, ahead};
        game::launchProjectile(*game.client(c).world, nullptr, from, target, type, sender);
    }
}
}  // namespace

TEST(Projectiles, ABossBoltStunsItsTargetOnItsOwnClientOnly) {
    Combat game({"eva", "igor", "mary"});
    auto& bea = game.runner(1);
    bea.isDamageReceiveReady = true;
    boltAt(game, 1, "electric");
    game.run(2.0);
    EXPECT_EQ(bea.player_State, "land_hit");
    auto* hit = messages(game.client(1)).last(Kind::Action);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->type, static_cast<int>(ActionType::GotHit));
    EXPECT_EQ(hit->profileName, "Boss");
    EXPECT_EQ(hit->characterName, "boss");
    EXPECT_EQ(hit->skillNumber, 8);
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(game.client(c).name);
        // One client applied the hit, so every client showed its effect once.
        EXPECT_EQ(plays(game.client(c), "Spell_"), 1);
        EXPECT_EQ(game.copy(c, 0).player_State, "run");
        EXPECT_EQ(game.copy(c, 2).player_State, "run");
        EXPECT_EQ(game.copy(c, 0).playerScore + game.copy(c, 1).playerScore + game.copy(c, 2).playerScore, 0);
    }
}

// Bots belong to the master: a boss bolt at a bot lands there, once, as it would on a human.
TEST(Projectiles, ABossBoltAtABotLandsOnTheMasterOnce) {
    Combat game({"eva", "igor"});
    auto& bot = game.cluster.spawnRunner(game.client(0), 3);
    bot.isDamageReceiveReady = true;
    for (auto* c : game.clients) {
        auto& target = c->runnerWithView(bot.viewId())->gameObject();
        game::launchProjectile(*c->world, nullptr, target.transform.position() + engine::Vec3{0, 0, 8},
                               target, "frost", game::ProjectileRule::kBossSender);
    }
    EXPECT_TRUE(game.runUntil([&] { return bot.player_State == "land_hit"; }, 2));
    game.run(1.0);
    for (auto* c : game.clients) {
        EXPECT_EQ(plays(*c, "Ice_Impact"), 1) << c->name << ": one client applied the hit";
        EXPECT_EQ(c->runnerWithView(bot.viewId())->playerScore, 0) << c->name << ": the boss scores nobody";
    }
}

// A bot's fireball (skill 2) at a human: the master, which drives the bot, applies it; the human
// is stunned naming the bot, and the bot is credited once on every client.
TEST(Projectiles, ABotsFireballStunsAHumanAndCreditsTheBotOnce) {
    Combat game({"eva", "igor"});
    auto& bot = game.cluster.spawnRunner(game.client(0), 3);
    for (std::size_t i = 0; i < 2; ++i) game.runner(i).isDamageReceiveReady = true;
    bot.skillInventory = {2, 0};
    bot.StartCommonSkill();
    auto stunned = [&](std::size_t i) { return game.runner(i).player_State == "land_hit"; };
    ASSERT_TRUE(game.runUntil([&] { return stunned(0) || stunned(1); }, 3));
    game.run(1.0);
    std::size_t victim = stunned(0) ? 0 : 1;
    EXPECT_FALSE(stunned(1 - victim)) << "one target";
    auto* hit = messages(game.client(victim)).last(Kind::Action);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->type, static_cast<int>(ActionType::GotHit));
    EXPECT_EQ(hit->profileName, "Bot3");
    EXPECT_EQ(hit->characterName, "igor");
    EXPECT_EQ(hit->skillNumber, 2);
    for (auto* c : game.clients) EXPECT_EQ(c->runnerWithView(bot.viewId())->playerScore, 100) << c->name;
    // The victim was protected by its stun when the fire's effect came: one burn sound per effect.
    EXPECT_EQ(plays(game.client(victim), "Fire_Impact"), 1) << "the hit was applied once";
}

TEST(Projectiles, TwoBoltsInFlightWarnOnce) {
    Combat game({"eva", "igor"});
    game.runner(1).isDamageReceiveReady = true;
    boltAt(game, 1, "fire", 20.0f);
    boltAt(game, 1, "frost", 22.0f);
    game.run(0.3);
    EXPECT_EQ(countNamed(game.runner(1).gameObject(), "Damage Circle(Clone)"), 1);
    EXPECT_EQ(countNamed(game.copy(0, 1).gameObject(), "Damage Circle(Clone)"), 0)
        << "only the target's owner";
    game.run(2.0);
    EXPECT_EQ(plays(game.client(1), "Danger_Warning"), 1);
    EXPECT_EQ(plays(game.client(0), "Danger_Warning"), 0);
}

// A runner's fireball (skill 2): every client flies one; the shooter's client applies it, the
// victim is stunned naming the shooter, and the shooter is credited once.
TEST(Projectiles, AFireballIsAppliedByTheShootersClient) {
    Combat game({"eva", "igor"});
    auto& bea = game.runner(1);
    bea.isDamageReceiveReady = true;
    game.runner(0).skillInventory = {2, 0};
    game.runner(0).StartCommonSkill();
    EXPECT_EQ(game.runner(0).player_State, "is_kadini_special_skill");
    game.run(0.8);
    for (auto* c : game.clients) EXPECT_EQ(c->world->find("Fireball(Clone)"), nullptr) << "cast after 0.85 s";
    EXPECT_EQ(bea.player_State, "run");
    ASSERT_TRUE(game.runUntil([&] { return bea.player_State == "land_hit"; }, 3));
    game.run(0.3);
    auto* hit = messages(game.client(1)).last(Kind::Action);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->profileName, "Ada");
    EXPECT_EQ(hit->characterName, "eva");
    EXPECT_EQ(hit->skillNumber, 2);
    EXPECT_EQ(plays(game.client(1), "Danger_Warning"), 1) << "the bolt warned its target";
    for (std::size_t c = 0; c < 2; ++c) EXPECT_EQ(game.copy(c, 0).playerScore, 100) << game.client(c).name;
    // The fire's effect burns where the victim was not yet protected by the hit: on the others.
    EXPECT_NE(game.client(0).world->find("Ground_Damage(Clone)"), nullptr);
}

TEST(Projectiles, ABoltAtTheBossCreditsTheShooterAndDamagesTheBoss) {
    Combat game({"eva", "igor"});
    game.bossOn();
    int ada = game.runner(0).viewId();
    for (auto* c : game.clients) {
        auto& target = c->find("BossTarget");
        game::launchProjectile(*c->world, nullptr, target.transform.position() + engine::Vec3{0, 0, -10},
                               target, "frost", c == game.clients[0] ? ada : 0);
    }
    game.run(2.0);
    for (std::size_t c = 0; c < 2; ++c) {
        SCOPED_TRACE(game.client(c).name);
        EXPECT_EQ(game.copy(c, 0).playerScore, 200);
        EXPECT_EQ(game.boss(c).hits, std::vector<bool>{false});
        EXPECT_EQ(game.boss(c).effects, std::vector<std::string>{"frost"});
    }
}
