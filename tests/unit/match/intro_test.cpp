// The match intro: the contestants on display, the boss's introduction by language and sound
// setting, and the timeline's steps.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/ui/fade_group.h"
#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
PlayerSetup player(const char* nickname, const char* language = "ENG", const char* sound = "on") {
    PlayerSetup p;
    p.nickname = nickname;
    p.language = language;
    p.sound = sound;
    return p;
}

// Names come in the order the world finds them, so comparing two clients also compares the order
// of the contestants.
std::vector<std::string> displayModels(const MatchClient& c) {
    std::vector<std::string> out;
    for (auto* o : c.world->findAllWithTag("DisplayModel")) out.push_back(o->name());
    return out;
}

// What one contestant's panel displays, kept as the displayed text; the defaulted comparison lets
// whole panels be compared.
struct Shown {
    std::string name, rank, wins, dogtag;
    bool operator==(const Shown&) const = default;
};
// Reads the three places in order. Place 1 of an announcement is index 0 here.
std::vector<Shown> shown(const MatchClient& c) {
    std::vector<Shown> out;
    auto& intro = c.intro();
    for (int i = 0; i < 3; ++i)
        out.push_back({intro.playerName[i]->text, intro.rankNumber[i]->text, intro.matchNumber[i]->text,
                       intro.dogtagImage[i]->sprite});
    return out;
}
}  // namespace

TEST(MatchIntro, EveryClientShowsTheSameThreeContestants) {
    MatchCluster cl;
    PlayerSetup anka = player("Anka");
    anka.character = "lily";
    anka.skin = 1;
    anka.dogtag = 2;
    anka.rank = 14;
    anka.wins = 6;
    MatchClient& a = cl.add(anka);
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    // Nobody presses start, so the intro waits until the free third place is filled. The limit has
    // to be longer than that wait.
    ASSERT_TRUE(cl.runUntil([&] { return a.intro().introStarted() && b.intro().introStarted(); }, 30));
    cl.run(0.1);
    auto onA = shown(a);
    EXPECT_EQ(onA, shown(b));
    // Dogtag number 2 appears as the silver sprite, while rank 14 and 6 wins appear as plain text.
    EXPECT_EQ(onA[0], (Shown{"Anka", "14", "6", "dogtag_silver"}));
    EXPECT_EQ(onA[1].name, "Bora");
    // The third contestant is a bot with drawn numbers, so only the ranges can be checked: rank 5
    // to 29 and wins 1 to 19. Both clients showing the same values was established above.
    int rank = std::stoi(onA[2].rank), wins = std::stoi(onA[2].wins);
    EXPECT_GE(rank, 5);
    EXPECT_LE(rank, 29);
    EXPECT_GE(wins, 1);
    EXPECT_LE(wins, 19);
    auto models = displayModels(a);
    ASSERT_EQ(models.size(), 3u);
    // A model is named after character and skin: lily with skin 1 is lily_1.
    EXPECT_EQ(models[0], "lily_1");
    EXPECT_EQ(models, displayModels(b));
    EXPECT_TRUE(a.world->find("IntroCamera"));
}

// A character key the game does not know (an older build's, or edited by hand) is announced and
// shown as "eva" skin 0, with the player's own texts.
TEST(MatchIntro, AnUnknownCharacterIsIntroducedAsEva) {
    MatchCluster cl;
    PlayerSetup odd = player("Odd");
    odd.character = "nobody";
    odd.skin = 2;
    MatchClient& a = cl.add(odd);
    ASSERT_TRUE(cl.untilInRoom(a));
    a.match().DebugButton();  // start alone: the master still announces two bots
    ASSERT_TRUE(cl.runUntil([&] { return a.intro().introStarted(); }, 10));
    auto models = displayModels(a);
    // Three models even though one person plays, since the two bots are on display as well.
    ASSERT_EQ(models.size(), 3u);
    EXPECT_EQ(models[0], "eva_0");
    EXPECT_EQ(shown(a)[0].name, "Odd");
}

TEST(MatchIntro, TheBossIsIntroducedInTurkishOrEnglishUnlessSoundIsOff) {
    struct Case {
        const char* language;
        const char* sound;
        const char* voicePrefix;  // nullptr: no voice
    };
    // Only TR has a voice of its own; the other languages hear the English one. With sound off
    // there is no voice in any language, and one case stands for that.
    const Case cases[] = {
        {"TR", "on", "BossStartingTR_"},   {"ENG", "on", "BossStartingENG_"},
        {"GER", "on", "BossStartingENG_"}, {"ITA", "on", "BossStartingENG_"},
        {"ENG", "off", nullptr},
    };
    for (const auto& c : cases) {
        MatchCluster cl;
        MatchClient& a = cl.add(player("Anka", c.language, c.sound));
        ASSERT_TRUE(cl.untilInRoom(a));
        a.match().DebugButton();
        ASSERT_TRUE(cl.runUntil([&] { return a.intro().introStarted(); }, 10));
        double begun = a.intro().introStartTime();
        // The first audio source is muted, not removed, when sound is off.
        auto& ambience = *a.intro().soundAudioSources[0];
        EXPECT_EQ(ambience.mute, std::string(c.sound) == "off") << c.language << " " << c.sound;
        // The result is ignored on purpose, because the silent case is meant to run out. The voice
        // is due at 7.4, so waiting up to 9 is long enough to show that none comes.
        cl.runUntil([&] { return !a.linesWith("intro: voice").empty(); }, 9);
        auto voices = a.linesWith("intro: voice");
        if (!c.voicePrefix) {
            EXPECT_TRUE(voices.empty()) << c.language << " " << c.sound;
            EXPECT_FALSE(a.world->find("IntroVoice"));
            continue;
        }
        ASSERT_EQ(voices.size(), 1u) << c.language;
        EXPECT_NE(voices[0].find(c.voicePrefix), std::string::npos) << voices[0];
        // The wait ended on the step in which the voice line appeared, so cl.time is still the
        // moment it began.
        EXPECT_NEAR(cl.time - begun, 7.4, 0.05) << c.language;
    }
}

TEST(MatchIntro, TheTimelineShowsTheBossFadesAndEnds) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    a.match().DebugButton();
    ASSERT_TRUE(cl.runUntil([&] { return a.intro().introStarted(); }, 10));
    double begun = a.intro().introStartTime();
    auto* boss = a.intro().bossObject.get();
    auto* camera = a.intro().introCamera.get();
    auto* black = a.match().blackFade.get();
    // -1 means not seen yet. Each time is written once, at the first step that shows the change;
    // one that never comes stays at -1 and fails its check below.
    double bossAt = -1, fadeAt = -1, cameraOffAt = -1;
    cl.runUntil(
        [&] {
            double t = cl.time - begun;
            if (bossAt < 0 && boss->activeSelf()) bossAt = t;
            // The black image may also be visible earlier in the intro; only a fade after 11
            // counts as the closing one.
            if (fadeAt < 0 && t > 11 && black->alpha() > 0) fadeAt = t;
            if (cameraOffAt < 0 && !camera->activeSelf()) cameraOffAt = t;
            // The camera going off is the last of the three events, so it ends the wait.
            return cameraOffAt >= 0;
        },
        20);
    // Times count from the start of the intro. The tolerance leaves room for the length of a
    // simulation step.
    EXPECT_NEAR(bossAt, 9.4, 0.05);
    EXPECT_NEAR(fadeAt, 12.4, 0.05);
    EXPECT_NEAR(cameraOffAt, 14.5, 0.05);
}
