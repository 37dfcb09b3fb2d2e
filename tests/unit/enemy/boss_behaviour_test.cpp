// The boss's attack cycle, following the leader, its voice by language and the boss panel.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/ui/image.h"
#include "engine/world.h"
#include "game/containers/voice_over_container.h"
#include "game/enemy/boss_ui.h"
#include "boss_fixture.h"

using namespace dv;
using namespace dv::testing;
using net::RpcTarget;

namespace {
// Bolts in flight this world has launched so far, by type, counted once each.
struct BoltCounter {
    // Ids of the bolts already counted. A bolt stays in the world for many steps, and the insert
    // succeeds only the first time it is met.
    std::set<std::uint64_t> seen;
    std::map<std::string, int> byName;
    // Call it after every step: a bolt that appears and is destroyed between two calls would be
    // missed.
    void look(const engine::World& w) {
        for (auto& o : w.objects())
            if (!o->destroyed() && o->name().find("Bolt(Clone)") != std::string::npos && seen.insert(o->id()).second)
                ++byName[o->name()];
    }
};
}  // namespace

TEST(BossAttacks, TheMasterThrowsEveryTenSecondsNeverTheSameTwiceAndTheOthersRepeatIt) {
    BossRoom room({setup("Anka"), setup("Bora")});
    room.spawnBoss();
    BoltCounter master, other;
    std::vector<double> attackTimes;
    double t = 0;
    std::size_t attacks = 0;
    // Attacks come at 10, 20 and so on up to 120 s, which makes twelve. The last 5 s let the final
    // bolts launch on both clients and end well before a thirteenth at 130 s.
    while (t < 125.0) {
        room.cl.step();
        t += room.cl.dt;
        master.look(*room.master().world);
        other.look(*room.clients[1]->world);
        // attacksMade gives no times, so the moment its size changes is noted, exact to one step.
        if (room.boss(room.master()).attacksMade().size() != attacks) {
            attacks = room.boss(room.master()).attacksMade().size();
            attackTimes.push_back(t);
        }
    }
    const auto& made = room.boss(room.master()).attacksMade();
    ASSERT_EQ(made.size(), 12u);
    EXPECT_TRUE(made[0] == 1 || made[0] == 2) << "the first attack is frost or electric";
    for (std::size_t i = 1; i < made.size(); ++i) EXPECT_NE(made[i], made[i - 1]) << "attack " << i;
    EXPECT_NEAR(attackTimes[0], 10.0, 0.1);
    for (std::size_t i = 1; i < attackTimes.size(); ++i) EXPECT_NEAR(attackTimes[i] - attackTimes[i - 1], 10.0, 0.05);
    // The list belongs to each client's own boss, so the second client's stays empty although it
    // shows the same bolts.
    EXPECT_TRUE(room.boss(*room.clients[1]).attacksMade().empty()) << "only the master chooses";

    std::map<std::string, int> expected;
    // Attack 0 is fire and launches two bolts, 1 is frost and 2 is electric with one bolt each.
    // The attacks 1, 0, 2 would therefore give one frost, two fire and one electric.
    for (int s : made) expected[s == 0 ? "FireBolt(Clone)" : s == 1 ? "FrostBolt(Clone)" : "ElectricBolt(Clone)"] +=
        s == 0 ? 2 : 1;
    EXPECT_EQ(master.byName, expected);
    EXPECT_EQ(other.byName, expected) << "every client launches the master's bolts";
    // The streamed part is evaluated only when the check fails, so front() is not reached on an
    // empty list.
    for (auto* c : room.clients) EXPECT_TRUE(c->errors.empty()) << c->setup.nickname << ": " << c->errors.front();
}

// A silence at 8 s holds the boss until 13 s: the attack chosen at 0 s still comes at 10 s, but
// the choice due at 10 s is skipped and made at 20 s, so the next attack comes at 30 s.
TEST(BossAttacks, AnAttackCooldownInsideASilenceSkipsItsAttackAndRetriesTenSecondsLater) {
    BossRoom room({setup("Anka")});
    room.spawnBoss();
    BossController& boss = room.boss(room.master());
    std::vector<double> attackTimes;
    double t = 0;
    std::size_t attacks = 0;
    bool silenced = false;
    // Long enough for the attack at 30 s and short enough to leave out the one due at 40 s.
    while (t < 35.0) {
        room.cl.step();
        t += room.cl.dt;
        // The flag sends the silence once; without it every step after 8 s would start it again.
        if (!silenced && t >= 8.0) {
            room.bossView(room.master()).RPC("StartDamageEffect", RpcTarget::All, std::string("silence"));
            silenced = true;
        }
        if (boss.attacksMade().size() != attacks) {
            attacks = boss.attacksMade().size();
            attackTimes.push_back(t);
        }
    }
    // An attack at 20 s would make the count three, so two entries show that the choice due at 10
    // s was really skipped.
    ASSERT_EQ(attackTimes.size(), 2u);
    EXPECT_NEAR(attackTimes[0], 10.0, 0.1);
    EXPECT_NEAR(attackTimes[1], 30.0, 0.1);
}

TEST(BossAttacks, AThrowFromAnotherClientOutsideTheBossesThrowsIsDropped) {
    BossRoom room({setup("Anka"), setup("Bora")});
    room.spawnBoss();
    MatchClient& other = *room.clients[1];
    BossController& boss = room.boss(other);
    // A real runner's view id, so that a drop below can only come from the direction, the time or
    // the projectile.
    int target = room.runner(other).viewId();
    struct Case {
        std::string direction;
        float time;
        int projectile;
    };
    // One bad value per case: an unknown direction, a negative delay, a delay of 60 s, and
    // projectile 3 when the types are 0 to 2.
    const Case bad[] = {{"up", 1.0f, 0}, {"left", -1.0f, 0}, {"left", 60.0f, 1}, {"right", 1.0f, 3}};
    for (const auto& c : bad)
        room.bossView(room.master()).RPC("RemoteSpawnProjectile", RpcTarget::Others, c.direction, c.time, target,
                                         c.projectile);
    room.cl.run(0.3);
    // Both sides are added up, so a bad throw scheduled on the wrong side would show as well.
    EXPECT_EQ(boss.pendingScheduled("SpawnLeftProjectile") + boss.pendingScheduled("SpawnRightProjectile"), 0);
    // One log line for each bad throw proves that all of them arrived and were refused, and were
    // not simply lost on the way.
    EXPECT_EQ(other.linesWith("not a throw of the boss").size(), std::size(bad));

    // A valid throw after the bad ones shows that the check does not drop everything. Its delay of
    // 1.1 s is longer than the 0.3 s run, so it is still scheduled when counted.
    room.bossView(room.master()).RPC("RemoteSpawnProjectile", RpcTarget::Others, std::string("right"), 1.1f, target, 1);
    room.cl.run(0.3);
    EXPECT_EQ(boss.pendingScheduled("SpawnRightProjectile"), 1);
    // Projectile 1 is stored under its name, "frost".
    EXPECT_EQ(boss.projectileType, "frost");
    EXPECT_EQ(boss.playerToAttack.get(), &room.runner(other).gameObject());
}

TEST(BossFollowing, TheBossKeepsFifteenAheadOfTheStrictLeader) {
    BossRoom room({setup("Anka")});
    room.spawnBoss();
    MatchClient& a = room.master();
    BossController& boss = room.boss(a);
    auto& w = *a.world;
    auto& p1 = w.createObject("Leader1");
    auto& p2 = w.createObject("Leader2");
    NetworkInitiate& match = a.match();
    // Plain objects take the runners' places, so the test sets their positions directly and no
    // running or physics moves them.
    match.Player1 = &p1;
    match.Player2 = &p2;
    match.Player3 = nullptr;  // an empty place stands far behind and never leads
    auto place = [&](engine::SceneObject& o, float y, float z) { o.transform.setPosition({1.0f, y, z}); };
    auto bossAt = [&] { return boss.transform().position(); };

    // Player1 at -40 is ahead of Player2 at -60, and -40 + 15 gives -25. Were the empty place
    // counted at 0, it would lead instead.
    place(p1, 0.2f, -40.0f);
    place(p2, 0.1f, -60.0f);
    room.cl.run(0.1);
    EXPECT_FLOAT_EQ(bossAt().z, -25.0f) << "a runner behind the start still leads the empty place";
    // Kept as the reference for the next move, in which only z may change.
    float x = bossAt().x, y = bossAt().y;

    place(p1, 0.2f, 10.0f);
    room.cl.run(0.1);
    EXPECT_FLOAT_EQ(bossAt().z, 25.0f);
    EXPECT_FLOAT_EQ(bossAt().x, x) << "x never changes";
    EXPECT_FLOAT_EQ(bossAt().y, y) << "height unlocked";

    // Both stand at 20, so neither is strictly ahead. Following either would give 35, while the
    // boss stays at 25 from the last clear leader.
    place(p1, 0.2f, 20.0f);
    place(p2, 0.7f, 20.0f);
    room.cl.run(0.1);
    EXPECT_FLOAT_EQ(bossAt().z, 25.0f) << "a tie keeps the last leader's distance";

    // One unit ahead is enough to lead: z becomes 21 + 15 = 36, and with the height locked y
    // becomes 0.7 + 1 = 1.7.
    place(p2, 0.7f, 21.0f);
    room.bossView(a).RPC("StableBossY", RpcTarget::AllViaServer);
    // The call goes to the server and back before it runs here, so the world needs time before the
    // checks.
    room.cl.run(0.2);
    EXPECT_TRUE(boss.isBossYFixed);
    EXPECT_FLOAT_EQ(bossAt().z, 36.0f);
    EXPECT_FLOAT_EQ(bossAt().y, 1.7f) << "one above the leader";

    room.bossView(a).RPC("DeStableBossY", RpcTarget::AllViaServer);
    room.cl.run(0.2);
    // Raised only after the unlock has arrived: a boss still locked would climb to 3.0, so 1.7
    // shows that it no longer follows the height.
    place(p2, 2.0f, 22.0f);
    room.cl.run(0.1);
    EXPECT_FALSE(boss.isBossYFixed);
    EXPECT_FLOAT_EQ(bossAt().y, 1.7f) << "unlocked: the height stays";
}

// Attack, death and ending lines only in Turkish and English; hit sounds in every language; with
// the sound off, nothing.
TEST(BossVoice, LinesByLanguageAndHitSoundsEverywhere) {
    // speaks covers the attack, ending and death lines together; hitSounds is separate because
    // those clips have no language.
    struct Case {
        const char* language;
        const char* sound;
        bool speaks;
        bool hitSounds;
    };
    const Case cases[] = {{"TR", "on", true, true}, {"ENG", "on", true, true}, {"FR", "on", false, true},
                          {"ENG", "off", false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.language << " sound " << c.sound);
        BossRoom room({setup("Anka", c.language, c.sound), setup("Bora", c.language, c.sound)});
        room.spawnBoss();
        MatchClient& a = room.master();
        MatchClient& b = *room.clients[1];
        const auto& voices = *VoiceOverContainer::Shared(*a.world);
        // Joins the clips of both languages, so a line in the wrong language is still counted as a
        // line and the silent cases cover both sets.
        auto both = [](const VoiceOverContainer::Clips& tr, const VoiceOverContainer::Clips& eng) {
            std::vector<std::string> names;
            for (auto& v : tr) names.push_back(v.clip);
            for (auto& v : eng) names.push_back(v.clip);
            return names;
        };
        auto attackLines = both(voices.BossVoiceTR, voices.BossVoiceENG);
        auto endingLines = both({voices.BossEndingTR}, {voices.BossEndingENG});
        auto deathLines = both({voices.BossDeathTR}, {voices.BossDeathENG});
        auto hitSounds = both(voices.BossHitGlobal, {});
        // With empty lists the plays would count 0, and the silent cases would pass without
        // testing anything.
        ASSERT_FALSE(attackLines.empty());
        ASSERT_FALSE(hitSounds.empty());

        // Eight attacks on the master (each speaks with probability 1/2), one hit, and the
        // ending; the other client's own boss is killed (its calls are local: no relay).
        for (int i = 0; i < 8; ++i) room.boss(a).Attack();
        // A hit that is not the strong kind, enough for a hit sound on the master's boss.
        room.boss(a).TakeDamage(false);
        room.boss(a).Disappear();
        // The boss starts with 250 health, so the death line is heard only if these five hits take
        // at least 50 each.
        for (int i = 0; i < 5; ++i) room.boss(b).TakeDamage(true);
        room.cl.run(0.3);

        // Comparing with the flag tests both directions: lines must play where speaks is true and
        // must be absent where it is false.
        EXPECT_EQ(BossRoom::plays(a, attackLines) > 0, c.speaks);
        EXPECT_EQ(BossRoom::plays(a, endingLines) > 0, c.speaks);
        EXPECT_EQ(BossRoom::plays(b, deathLines) > 0, c.speaks);
        EXPECT_EQ(BossRoom::plays(a, hitSounds) > 0, c.hitSounds);
        if (c.speaks) {
            // The lines are the player's language's.
            std::string tag = std::string("Boss") + (std::string(c.language) == "TR" ? "VoiceTR" : "VoiceENG");
            for (const auto& p : a.world->system<engine::AudioLog>().recent()) {
                // The log also holds other sounds, such as hits and the ending, so only attack
                // lines are checked for their language.
                if (std::find(attackLines.begin(), attackLines.end(), p.clip) == attackLines.end()) continue;
                EXPECT_NE(p.clip.find(tag), std::string::npos) << p.clip;
            }
        }
    }
}

TEST(BossUI, TheBarShowsTheHealthLeftAndThePanelGoesWithIt) {
    BossRoom room({setup("Anka")});
    MatchClient& a = room.master();
    auto& w = *a.world;
    auto& panel = w.createObject("BossPanel");
    auto& bar = w.createObject("HealthBar", &panel).addComponent<engine::Image>("bar");
    auto& photo = w.createObject("BossPhoto", &panel).addComponent<engine::Image>();
    auto& ui = panel.addComponent<BossUI>();
    ui.bossUIMaster = &panel;
    ui.healthBar = &bar;
    ui.bossPhoto = &photo;
    ui.darkMagePhoto = "DarkMagePortrait";
    // The panel runs before any boss exists, so it has to bear an empty reference and keep
    // looking.
    room.cl.run(0.2);
    EXPECT_FALSE(ui.bossBehaviour) << "the boss is not on the course yet";

    room.spawnBoss();
    room.cl.run(0.1);
    BossController& boss = room.boss(a);
    // The test does not connect the two; the panel finds the boss by itself once it is on the
    // course.
    EXPECT_EQ(ui.bossBehaviour.get(), &boss);
    EXPECT_EQ(photo.sprite, "DarkMagePortrait");
    EXPECT_FLOAT_EQ(bar.fillAmount(), 1.0f) << "full at 250";
    // Health is written directly, so the bar is tested apart from the damage rules: 125 / 250 =
    // 0.5.
    boss.bossHealth = 125;
    room.cl.run(0.1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.5f) << "half at 125";
    EXPECT_TRUE(panel.activeSelf());
    boss.bossHealth = 0;
    room.cl.run(0.1);
    // The bar must reach zero no later than the panel is hidden; otherwise it would keep the old
    // half.
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.0f);
    EXPECT_FALSE(panel.activeSelf());
}
