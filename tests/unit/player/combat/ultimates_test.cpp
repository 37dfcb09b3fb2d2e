// Ultimates, the shield and the cooldowns: each character's ultimate, a hit on a rival and on the
// boss, the shield's protection, the voice lines.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "combat_fixture.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "game/containers/preference_keys.h"
#include "game/containers/special_list_container.h"

using namespace dv;
using namespace dv::testing;
using Kind = game::CombatMessages::Message::Kind;

namespace {
// Times ultimates, shields, cooldowns, voice lines and announcements against the moment they are
// triggered. Most tests note realTime at the press or add up short runs, then check a state
// shortly before and shortly after its limit. Some set isSpecialReady by hand to skip the
// cooldown, while others wait for it because the wait itself is under test. Results are read from
// the owner's runner, the other client's copies, the boss and the message and audio records. This
// helper accepts a null object and counts plays already finished, so an effect that has ended
// still passes.
bool played(engine::SceneObject* o) {
    auto* p = o ? o->getComponent<engine::ParticleEffect>() : nullptr;
    return p && p->playCount() > 0;
}
}  // namespace

// Each character at the boss: its pose, the effect it plays, its sounds at their delays, the phone's
// vibration, the damage and the way back to "run", all counted from the press.
TEST(Ultimates, EachCharacterPlaysItsUltimateOnItsOwnTimeline) {
    // The offset is in seconds from the press, and the clip must match the logged name exactly.
    struct Sound {
        const char* clip;
        double at;
    };
    struct Case {
        const char* key;
        const char* pose;
        const char* effect;
        std::vector<Sound> sounds;
        // These times are independent of each other: for "dwayne" the runner is back to "run" at
        // 1.0 s, yet the damage lands at 1.95 s.
        double vibrationAt, damageAt, runAt;
    };
    // clang-format off
    const Case cases[] = {
        {"igor", "sporcu_special_skill", "Ground_Crack", {{"Igor_Ground_Crack", 0.6}}, 0.6, 0.6, 1.0},
        {"eva", "eva_special_skill", "Eagle_Effect", {{"Eva_Eagle", 0}}, 1.0, 1.0, 1.0},
        {"taiga", "yakuza_special_skill", "Katana_Slash", {{"Taiga_Slash", 0}, {"Taiga_Sheath", 1.0}}, 1.0, 1.0, 2.0},
        {"dwayne", "gangster_special_skill", "Whirl_Effect", {{"Dwayne_Whirl", 0.2}}, 1.95, 1.95, 1.0},
        {"lily", "humanist_special_skill", "Claw_Effect_2",
         {{"Lily_Whirl", 0.3}, {"Lily_Claw_1", 1.2}, {"Lily_Claw_2", 1.5}, {"Lily_Claw_3", 1.8}}, 1.95, 1.95, 1.0},
        {"mary", "singer_special_skill", "Notes_1", {{"Mary_Song", 0.2}}, 1.5, 1.5, 1.0},
    };
    // clang-format on
    constexpr double kTolerance = 0.05;
    // A new game for each character keeps the vibration count, score and audio log of one row out
    // of the next.
    for (const auto& k : cases) {
        SCOPED_TRACE(k.key);
        Combat game({k.key});
        game.bossOn();
        auto& w = *game.client(0).world;
        PrefKeys::set(w.prefs(), PrefKeys::Vibration, "on");
        auto& ada = game.runner(0);
        // Skips the ten-second wait of a race start; the press then has to clear the flag again.
        ada.isSpecialReady = true;
        double t0 = w.clock().realTime();
        // The argument 4 aims at the boss here, as the hits below show; the tests against a rival
        // pass its view id instead.
        ada.StartSpecialSkill(4);
        // Pose, ready flag and count are checked before any step, so the call itself has to change
        // them.
        EXPECT_EQ(ada.player_State, k.pose);
        EXPECT_FALSE(ada.isSpecialReady);
        EXPECT_EQ(ada.specialCount, 1);
        // A negative time means not seen yet. Only the first sighting is stored, and an event that
        // never comes leaves -1 and fails its comparison.
        double vibratedAt = -1, damagedAt = -1, runAt = -1;
        // The latest time in the table is 2.0 s, so 2.5 s covers every row. Stepping one at a time
        // records each event at the first step that shows it.
        while (w.clock().realTime() - t0 < 2.5) {
            game.cluster.step();
            double t = w.clock().realTime() - t0;
            if (vibratedAt < 0 && w.app().vibrations() > 0) vibratedAt = t;
            if (damagedAt < 0 && !game.boss(0).hits.empty()) damagedAt = t;
            if (runAt < 0 && ada.player_State == "run") runAt = t;
        }
        EXPECT_NEAR(vibratedAt, k.vibrationAt, kTolerance);
        EXPECT_NEAR(damagedAt, k.damageAt, kTolerance);
        EXPECT_NEAR(runAt, k.runAt, kTolerance);
        EXPECT_EQ(w.app().vibrations(), 1);
        // Exactly one hit is allowed, so damage dealt twice would fail even if the first came on
        // time.
        EXPECT_EQ(game.boss(0).hits, std::vector<bool>{true});
        EXPECT_EQ(ada.playerScore, 200) << "an ultimate on the boss scores 200";
        EXPECT_TRUE(played(&game.client(0).find(k.effect))) << k.effect;
        for (const auto& s : k.sounds) {
            // Without this flag a clip that never played would pass unnoticed, since the time
            // check runs only for clips found in the log.
            bool found = false;
            // Does not stop at the first match: a clip played a second time at another moment
            // fails as well.
            for (auto& p : w.system<engine::AudioLog>().recent())
                if (p.clip == s.clip) {
                    found = true;
                    EXPECT_NEAR(p.startsAt - t0, s.at, kTolerance) << s.clip;
                }
            EXPECT_TRUE(found) << s.clip;
        }
        EXPECT_EQ(hooks(game.client(0)).count(TaskMetric::UltimateSkillUsed), 1);
    }
}

// "eva" at rival 2: the rival is warned, stunned 1 s after the press, sees the announcement and
// hears eva; the caster is credited; the ultimate is back 30 s after the press.
TEST(Ultimates, EvaAtRivalTwoStunsAfterOneSecondAndIsBackAfterThirty) {
    Combat game({"eva", "igor"});
    // The voices go to the target's client, because that is where the attacker's line is heard.
    addVoices(game.client(1));
    auto& ada = game.runner(0);
    auto& bea = game.runner(1);
    bea.isDamageReceiveReady = true;
    ASSERT_TRUE(game.runUntil([&] { return ada.isSpecialReady; }, 10.5)) << "ready 10 s after the start";
    auto* button = game.client(0).find("UltimateButton").getComponent<engine::Button>();
    auto& w = *game.client(0).world;
    double t0 = w.clock().realTime();
    ada.StartSpecialSkill(bea.viewId());
    EXPECT_FALSE(button->interactable);
    // The runs add up from the press: the warning is checked at 0.2 s, the rival still runs at 0.9
    // s and is down at 1.1 s, which brackets the one-second delay.
    game.run(0.2);
    EXPECT_EQ(countNamed(bea.gameObject(), "Damage Circle(Clone)"), 1) << "the target's owner is warned";
    EXPECT_TRUE(played(game.copy(1, 0).Eagle_Effect.get())) << "the others show the caster's effect";
    game.run(0.7);
    EXPECT_EQ(bea.player_State, "run");
    game.run(0.2);
    EXPECT_EQ(bea.player_State, "land_hit");
    // Gives the victim's report time to come back, so that both clients show the caster's 100
    // points.
    game.run(0.3);
    for (std::size_t c = 0; c < 2; ++c) EXPECT_EQ(game.copy(c, 0).playerScore, 100);
    auto* hit = messages(game.client(1)).last(Kind::Action);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->profileName, "Ada");
    EXPECT_EQ(hit->characterName, "eva");
    auto* list = SpecialListContainer::listContainer(*game.client(1).world);
    ASSERT_NE(list, nullptr);
    auto* announcement = list->evaRoot->getComponent<engine::Animator>();
    // The animator may still be blending into the state, so the coming state counts as well as the
    // current one.
    EXPECT_TRUE(announcement->currentState() == "Announce" || announcement->nextState() == "Announce");
    EXPECT_GE(plays(game.client(1), "Eva_ENG_"), 1) << "the hit player hears the attacker";
    EXPECT_EQ(plays(game.client(1), "Igor_"), 0);

    ASSERT_TRUE(game.runUntil([&] { return ada.isSpecialReady; }, 31));
    // The 30 s run from the press, not from the damage one second later.
    EXPECT_NEAR(w.clock().realTime() - t0, 30.0, 0.05);
    EXPECT_TRUE(button->interactable);
}

TEST(Ultimates, AnUltimateAtAFormerRunnerDealsNoDamage) {
    Combat game({"eva", "igor"});
    auto& ada = game.runner(0);
    ada.isSpecialReady = true;
    ada.StartSpecialSkill(game.runner(1).viewId());
    // The target is cleared between the press and the damage. For "eva" that damage falls due at
    // 1.0 s, so the 1.5 s run goes past the moment it would have landed.
    ada.playerToSend = nullptr;  // the target left before the damage
    game.run(1.5);
    EXPECT_EQ(game.runner(1).player_State, "run");
    EXPECT_EQ(ada.playerScore, 0);
}

TEST(Shield, ProtectsForFourSecondsAndIsBackAfterFifteen) {
    Combat game({"eva", "igor"});
    auto& ada = game.runner(0);
    ASSERT_TRUE(game.runUntil([&] { return ada.isDefenceReady; }, 1.5)) << "ready 1 s after the start";
    auto& w = *game.client(0).world;
    double t0 = w.clock().realTime();
    ada.DeployShield();
    EXPECT_TRUE(ada.isPlayerProtected);
    EXPECT_FALSE(ada.isDefenceReady);
    ada.DeployShield();  // not ready: nothing
    EXPECT_TRUE(played(ada.Shield.get()));
    // The times since the shield went up are 0.2 s here, 3.0 s at the hit, 3.9 s while still
    // protected and 4.05 s once the protection is over.
    game.run(0.2);
    EXPECT_TRUE(game.copy(1, 0).isPlayerProtected) << "the others show the shield";
    EXPECT_TRUE(played(game.copy(1, 0).Shield.get()));
    game.run(2.8);
    // The hit is delivered directly to the shielded runner and names Bea's view as the attacker,
    // so a credit would go to Bea.
    ada.TakeDamage("igor", "Bea", 0, game.runner(1).viewId(), true);
    EXPECT_EQ(ada.player_State, "run") << "no stun behind the shield";
    auto* hit = messages(game.client(0)).last(Kind::Action);
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->type, static_cast<int>(ActionType::GotShieldHit));
    game.run(0.9);
    EXPECT_TRUE(ada.isPlayerProtected);
    game.run(0.15);
    EXPECT_FALSE(ada.isPlayerProtected) << "protection ends 4 s after the shield";
    // Leaves time for a wrongly sent credit to arrive before the score is read.
    game.run(0.3);
    EXPECT_EQ(game.copy(1, 1).playerScore, 0) << "a blocked hit credits nobody";
    ASSERT_TRUE(game.runUntil([&] { return ada.isDefenceReady; }, 12));
    // Counted from the press and not from the end of the protection, which would give 19 s.
    EXPECT_NEAR(w.clock().realTime() - t0, 15.0, 0.05);
}

TEST(Cooldowns, InTheTutorialBothAreReadyAtOnce) {
    FixtureOptions o;
    o.tutorial = true;
    Combat game({"eva"}, o);
    // A race start would need 1 s for the shield and 10 s for the ultimate, so readiness after 0.1
    // s can only come from the tutorial setting.
    game.run(0.1);
    EXPECT_TRUE(game.runner(0).isSpecialReady);
    EXPECT_TRUE(game.runner(0).isDefenceReady);
}

TEST(Cooldowns, AtARaceStartTheUltimateTakesTenSecondsAndTheShieldOne) {
    Combat game({"eva"});
    auto& ada = game.runner(0);
    EXPECT_FALSE(ada.isSpecialReady);
    EXPECT_GT(ada.specialTimer, 9.0f) << "the timer field counts down in game time";
    game.run(9.5);
    EXPECT_FALSE(ada.isSpecialReady);
    EXPECT_TRUE(ada.isDefenceReady);
    // Brings the total to 10.1 s, just past the ten. The timer must then rest at zero and not run
    // on below it.
    game.run(0.6);
    EXPECT_TRUE(ada.isSpecialReady);
    EXPECT_FLOAT_EQ(ada.specialTimer, 0.0f);
}

TEST(VoiceOver, TheLineComesFromTheCharactersListInTurkishOrEnglish) {
    struct Case {
        const char* language;
        const char* prefix;
    };
    // Any language other than Turkish falls back to the English lines, as the "SPA" row shows.
    const Case cases[] = {{"TR", "Taiga_TR_"}, {"ENG", "Taiga_ENG_"}, {"SPA", "Taiga_ENG_"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.language);
        Combat game({"taiga"});
        auto& c = game.client(0);
        addVoices(c);
        PrefKeys::set(c.world->prefs(), PrefKeys::Language, k.language);
        auto& ada = game.runner(0);
        ada.PlayCharacterVoiceOver("yakuza");
        game.run(0.05);
        EXPECT_EQ(plays(c, "Taiga_"), 0) << "after 0.1 s";
        game.run(0.1);
        EXPECT_EQ(plays(c, k.prefix), 1);
        // Both counts being 1 means that the single line played came from the expected language
        // and none from the other.
        EXPECT_EQ(plays(c, "Taiga_"), 1);
        ada.PlayCharacterVoiceOver("yakuza");
        game.run(0.15);
        // The second call replaces the first voice object, so only one child of that name is left
        // although two lines have been played.
        EXPECT_EQ(countNamed(ada.gameObject(), "Voiceover"), 1) << "one voice line at a time";
        ada.PlayCharacterVoiceOver("nobody");
        game.run(0.15);
        // An unknown character plays nothing: the count stays at the two lines from the earlier
        // calls.
        EXPECT_EQ(plays(c, "Taiga_"), 2);
    }
}

// The announcement a hit player sees: its animation always; its sound and effect only with the
// sound on, each after its delay.
TEST(Announcement, PlaysTheCharactersRootAndWithSoundItsSoundAndEffect) {
    for (std::string sound : {"on", "off"}) {
        SCOPED_TRACE("Sound " + sound);
        FixtureOptions o;
        o.sound = sound;
        Combat game({"eva"}, o);
        auto& c = game.client(0);
        auto* list = SpecialListContainer::listContainer(*c.world);
        ASSERT_NE(list, nullptr);
        // The unknown name goes first, so it must neither show anything nor keep the real
        // announcement after it from starting.
        list->StartAnimation("nobody");
        list->StartAnimation("yakuza");
        auto* root = list->yakuzaRoot.get();
        auto* announcement = root->getComponent<SpecialSkillContainer>();
        EXPECT_EQ(root->getComponent<engine::Animator>()->currentState(), "Announce");
        EXPECT_EQ(list->igorRoot->getComponent<engine::Animator>()->currentState(), "Hidden");
        // The delay is read from the component, so the check stays just before the sound whatever
        // value is set there.
        game.run(announcement->soundDelay - 0.05f);
        EXPECT_EQ(plays(c, "yakuza_Announcement"), 0);
        // Runs well past the delays, so a count of 0 with the sound off means left out and not
        // merely late.
        game.run(1.0);
        EXPECT_EQ(plays(c, "yakuza_Announcement"), sound == "on" ? 1 : 0);
        auto* effect = announcement->animationEffect->getComponent<engine::ParticleEffect>();
        EXPECT_EQ(effect->playCount(), sound == "on" ? 1 : 0);
    }
}
