// Common skills: the two slots, what each skill does to its caster, its rivals and the boss, the
// effects every client shows, and the slow and silence effects.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/ui/image.h"
#include "game/containers/gameplay_interface_container.h"

using namespace dv;
using namespace dv::testing;
using Kind = game::CombatMessages::Message::Kind;

// Exercises common skills in games of one to three clients, some with the boss on. Most tests
// write a skill number into slot zero of the caster's skillInventory, call StartCommonSkill, let
// time run and then compare three views: the owning client's runner, the copies on the other
// clients, and the recorded messages, hooks and sounds. Runs add up, so a check just before and
// just after a limit brackets a duration. Flags and slots are set on game.runner(i), the owner's
// instance, while game.copy(c, i) reads how client c sees runner i.
TEST(SkillSlots, FiringTakesSlotZeroAndMovesSlotOneUp) {
    struct Case {
        std::array<int, 2> held;
        std::array<int, 2> after;
        int fired;
    };
    // Zero marks an empty slot. In the first row skill 3 fires from {3, 5}, skill 5 moves to slot
    // zero and slot one becomes empty, giving {5, 0}.
    const Case cases[] = {
        {{3, 5}, {5, 0}, 3},
        {{4, 0}, {0, 0}, 4},
        {{0, 0}, {0, 0}, 0},  // nothing to fire: nothing happens, no skill counted
    };
    for (const auto& c : cases) {
        Combat game({"eva", "igor"});
        auto& ada = game.runner(0);
        ada.skillInventory = c.held;
        ada.StartCommonSkill();
        EXPECT_EQ(ada.skillInventory, c.after) << c.held[0] << "," << c.held[1];
        EXPECT_EQ(ada.lastUsedSkill, c.fired);
        EXPECT_EQ(hooks(game.client(0)).count(TaskMetric::SkillUsed), c.fired ? 1 : 0);
        // An empty firing starts no lock, so the button and dash checks apply only to the first
        // two rows.
        if (!c.fired) continue;
        auto* first = game.client(0).find("CommonSkillUI1").getComponent<engine::Button>();
        EXPECT_FALSE(first->interactable) << "the buttons are off for 3 s after a firing";
        EXPECT_TRUE(ada.dashLock);
        // The extra 0.1 s carries the clock just past the 3 s lock.
        game.run(3.1);
        EXPECT_TRUE(first->interactable);
    }
}

TEST(SkillSlots, PickUpsFillSlotZeroThenOneAndAThirdIsRefused) {
    Combat game({"eva"});
    auto& c = game.client(0);
    auto& ada = game.runner(0);
    auto& names = *GameplayInterfaceContainer::Shared(*c.world);  // the HUD's, with the slot images
    // The list is indexed by skill number, with entry 0 left blank for an empty slot. Skill 2
    // therefore reads "Fireball", which the last check of this test relies on.
    names.skillNamesENG = {"",     "Fire to all",  "Fireball", "Frost bolt", "Speed",
                           "Slow", "Frost to all", "Slow all", "Silence",    "Silence all"};
    auto icon = [&](const char* slot) { return c.find(slot).getComponent<engine::Image>()->sprite; };
    auto button = [&](const char* slot) { return c.find(slot).getComponent<engine::Button>()->interactable; };

    ada.AddNewSkillToInventory(2);
    EXPECT_EQ(ada.skillInventory, (std::array<int, 2>{2, 0}));
    EXPECT_EQ(icon("CommonSkillUI1"), "SkillIcon_Fireball");
    EXPECT_EQ(icon("CommonSkillUI2"), "SkillIcon_Empty");
    EXPECT_TRUE(button("CommonSkillUI1"));
    EXPECT_FALSE(ada.canPlayerCollectLucky) << "no second box within 1 s";
    // Just over the 1 s pause after a pick-up, so the collecting flag is back before the second
    // skill arrives.
    game.run(1.05);
    EXPECT_TRUE(ada.canPlayerCollectLucky);

    ada.AddNewSkillToInventory(7);
    EXPECT_EQ(ada.skillInventory, (std::array<int, 2>{2, 7}));
    EXPECT_EQ(icon("CommonSkillUI2"), "SkillIcon_SlowAll");
    EXPECT_FALSE(button("CommonSkillUI2")) << "the second slot is never pressed";

    // Both slots are taken by 2 and 7, so skill 1 must neither replace one of them nor push the
    // first out. The refusal is reported with skill number 0 instead of the refused number.
    ada.AddNewSkillToInventory(1);
    EXPECT_EQ(ada.skillInventory, (std::array<int, 2>{2, 7}));
    auto& m = messages(c);
    ASSERT_NE(m.last(Kind::Skill), nullptr);
    EXPECT_EQ(m.last(Kind::Skill)->type, static_cast<int>(SkillType::SkillListFull));
    EXPECT_EQ(m.last(Kind::Skill)->skillNumber, 0);
    // Only the two accepted pick-ups count as acquired; the refused third adds a message of
    // another type.
    EXPECT_EQ(m.count(Kind::Skill, static_cast<int>(SkillType::AcquiredSkill)), 2);
    ASSERT_FALSE(m.descriptions.empty());
    EXPECT_EQ(m.descriptions.back(), "Fireball") << "the first slot's skill, in the runner's language";
}

TEST(CommonSkills, SpeedRaisesOnlyTheCastersLimitForFourSeconds) {
    Combat game({"eva", "igor", "mary"});
    auto& ada = game.runner(0);
    ada.skillInventory = {4, 0};
    ada.StartCommonSkill();
    // The short run gives the effect time to reach the other two clients, whose copies are checked
    // below.
    game.run(0.1);
    EXPECT_FLOAT_EQ(ada.speedLimit, 9.5f);
    EXPECT_FLOAT_EQ(game.runner(1).speedLimit, 7.0f);
    EXPECT_FLOAT_EQ(game.runner(2).speedLimit, 7.0f);
    for (std::size_t c = 0; c < 3; ++c)
        EXPECT_EQ(countNamed(game.copy(c, 0).gameObject(), "speedEffect"), 1) << "shown on every client";
    // Brings the total to 3.9 s, the last check before the four seconds end; the next run takes it
    // to 4.1 s, when both the limit and the actual speed must be 7 again.
    game.run(3.8);
    EXPECT_FLOAT_EQ(ada.speedLimit, 9.5f);
    game.run(0.2);
    EXPECT_FLOAT_EQ(ada.speedLimit, 7.0f);
    EXPECT_FLOAT_EQ(ada.movementSpeed, 7.0f);
}

TEST(CommonSkills, SilenceAtTheBossReachesOnlyTheBoss) {
    Combat game({"eva"});
    game.bossOn();
    auto& ada = game.runner(0);
    ada.skillInventory = {8, 0};
    ada.StartCommonSkill();
    game.run(0.5);
    // The silence arrives as an effect and not as a hit, so the list of hits stays empty.
    // Comparing the whole vector also fails if the effect is applied twice.
    EXPECT_EQ(game.boss(0).effects, std::vector<std::string>{"silence"});
    EXPECT_TRUE(game.boss(0).hits.empty());
    EXPECT_FALSE(ada.isSilenced());
    EXPECT_EQ(ada.player_State, "common_attack_2");
    EXPECT_EQ(messages(game.client(0)).count(Kind::Effect, static_cast<int>(EffectType::Silence)), 0);
}

// Skill 1 reaches both rivals and the boss: the caster scores 100 + 100 + 200 on every client,
// the rivals are stunned, and the stunned rivals' own reports credit nobody.
TEST(CommonSkills, FireToAllScoresForEveryRivalAndTheBoss) {
    Combat game({"eva", "igor", "mary"});
    game.bossOn();
    // The skill is fired right after the setup, so the rivals are opened to damage by hand, each
    // on its owner's instance.
    for (std::size_t i = 1; i < 3; ++i) game.runner(i).isDamageReceiveReady = true;
    auto& ada = game.runner(0);
    ada.skillInventory = {1, 0};
    ada.StartCommonSkill();
    game.run(0.5);
    // Every client keeps its own copy of the scores, and all three must agree on the caster's 400
    // and the rivals' 0.
    for (std::size_t c = 0; c < 3; ++c) {
        SCOPED_TRACE(game.client(c).name);
        EXPECT_EQ(game.copy(c, 0).playerScore, 400);
        // Only stunned rivals count as fainted; the boss adds its 200 points but no third faint.
        EXPECT_EQ(game.copy(c, 0).faintedCount, 2);
        EXPECT_EQ(game.copy(c, 1).playerScore, 0);
        EXPECT_EQ(game.copy(c, 2).playerScore, 0);
        EXPECT_EQ(game.boss(c).effects, std::vector<std::string>{"fire_all"});
    }
    // The hook counts the two rivals and leaves out the boss, in line with faintedCount.
    EXPECT_EQ(hooks(game.client(0)).count(TaskMetric::EnemyStunned), 2);
    EXPECT_EQ(hooks(game.client(1)).count(TaskMetric::EnemyStunned), 0) << "copies record nothing";
    // Each victim is read on its own client, where its hit message names the attacker, the
    // attacker's character and the skill.
    for (std::size_t i = 1; i < 3; ++i) {
        auto& victim = game.runner(i);
        EXPECT_EQ(victim.player_State, "land_hit");
        auto* hit = messages(game.client(i)).last(Kind::Action);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->type, static_cast<int>(ActionType::GotHit));
        EXPECT_EQ(hit->profileName, "Ada");
        EXPECT_EQ(hit->characterName, "eva");
        EXPECT_EQ(hit->skillNumber, 1);
    }
}

TEST(CommonSkills, WithTheSoundOffSkillEffectsShowWithoutSound) {
    for (std::string sound : {"on", "off"}) {
        SCOPED_TRACE("Sound " + sound);
        FixtureOptions o;
        o.sound = sound;
        Combat game({"eva", "igor"}, o);
        game.runner(1).isDamageReceiveReady = true;
        game.runner(0).skillInventory = {1, 0};
        game.runner(0).StartCommonSkill();
        game.run(1.0);
        for (std::size_t c = 0; c < 2; ++c) {
            // The victim as client c sees it: a copy on the caster's client, its own runner on
            // client 1. The effect must hang on both.
            auto& victim = game.copy(c, 1).gameObject();
            auto* effect = victim.findChild("fireballCommonAllEffect");
            ASSERT_NE(effect, nullptr) << "the effect shows either way";
            EXPECT_TRUE(effect->getComponentInChildren<engine::ParticleEffect>()->isPlaying());
            // With the sound off the effect carries no audio source at all, so having a silent one
            // would fail too.
            EXPECT_EQ(effect->getComponentInChildren<engine::AudioSource>(true) != nullptr, sound == "on");
            EXPECT_EQ(plays(game.client(c), "FireAllBurst") > 0, sound == "on");
            EXPECT_EQ(plays(game.client(c), "Fire_Impact") > 0, sound == "on") << "the caster's impact sound";
        }
    }
}

// The silence holds the first slot for 4 real seconds: a slowed clock does not lengthen it, and
// a skill picked up meanwhile does not give the button back.
TEST(CommonSkills, SilenceHoldsTheFirstSlotForFourRealSeconds) {
    Combat game({"eva", "igor"});
    auto& bea = game.runner(1);
    auto& beaWorld = *game.client(1).world;
    // At half speed, a silence counted in game time would last 8 real seconds instead of 4 and
    // miss both the 5 s limit and the tolerance below.
    beaWorld.clock().setTimeScale(0.5f);
    auto* button = game.client(1).find("CommonSkillUI1").getComponent<engine::Button>();
    game.runner(0).skillInventory = {8, 0};
    game.runner(0).StartCommonSkill();
    ASSERT_TRUE(game.runUntil([&] { return bea.isSilenced(); }, 1));
    // Taken when the silence reaches the victim and not at the press, so the time the skill needs
    // to arrive is left out of the 4 s.
    double start = beaWorld.clock().realTime();
    EXPECT_FALSE(button->interactable);
    game.run(1.0);
    // The pick-up comes about 1 s into the silence. Filling a slot normally turns the button on,
    // so this checks that the silence takes precedence.
    bea.AddNewSkillToInventory(3);
    EXPECT_FALSE(button->interactable) << "a new skill arrives during the silence";
    // About 3 s of the silence remain, so the 5 s limit leaves room without letting a silence that
    // never ends hang the test.
    ASSERT_TRUE(game.runUntil([&] { return !bea.isSilenced(); }, 5));
    EXPECT_NEAR(beaWorld.clock().realTime() - start, 4.0, 0.05);
    EXPECT_TRUE(button->interactable);
    auto* effect = messages(game.client(1)).last(Kind::Effect);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->type, static_cast<int>(EffectType::Silence));
    EXPECT_EQ(effect->profileName, "Ada");
    EXPECT_EQ(effect->skillNumber, 8);
    EXPECT_EQ(countNamed(bea.gameObject(), "silenceCommonRemote"), 1);
}

TEST(CommonSkills, SlowHoldsTheVictimsLimitForFourRealSeconds) {
    Combat game({"eva", "igor"});
    auto& bea = game.runner(1);
    game.runner(0).skillInventory = {5, 0};
    game.runner(0).StartCommonSkill();
    game.run(0.2);
    EXPECT_FLOAT_EQ(bea.speedLimit, 5.0f);
    EXPECT_FLOAT_EQ(game.copy(0, 1).speedLimit, 7.0f) << "only the owner slows the runner";
    // Reaches 3.9 s after the firing, still slowed to 5; the next 0.2 s cross the four-second mark
    // and the limit is back at 7.
    game.run(3.7);
    EXPECT_FLOAT_EQ(bea.speedLimit, 5.0f);
    game.run(0.2);
    EXPECT_FLOAT_EQ(bea.speedLimit, 7.0f);
    EXPECT_EQ(messages(game.client(1)).count(Kind::Effect, static_cast<int>(EffectType::Slow)), 1);
}
