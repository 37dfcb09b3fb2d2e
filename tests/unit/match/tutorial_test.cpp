// The tutorial's match side: a private room of one, the tutorial's introduction (three cards,
// each dismissed by a tap on the tap-to-continue control), then the countdown at once and the
// runner a second later, with no bots and no intro.
#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "game/client/pilot_input.h"
#include "game/containers/tutorial_container.h"
#include "game/interface/tutorial_intro_manager.h"
#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// A player whose world opens the tutorial scene.
MatchClient& tutorialPlayer(MatchCluster& cl, const char* nickname, const std::string& scene = "Tutorial") {
    PlayerSetup p;
    p.nickname = nickname;
    return cl.add(p, scene);
}

TutorialContainer& tutorialOf(MatchClient& c) {
    return *TutorialContainer::Shared(*c.world);
}

// A finger on the tap-to-continue control, when it takes presses: `times` taps in one frame.
bool tapProceed(MatchClient& c, int times = 1) {
    auto* control = tutorialOf(c).proceedTouch.get();
    if (!control || !control->activeInHierarchy() || !game::pilot::reachable(*c.world, *control))
        return false;
    for (int i = 0; i < times; ++i) game::pilot::tap(*c.world, *control);
    return true;
}

// The index of the introduction card fully shown, or -1.
int openCard(MatchClient& c) {
    for (int i = 0; i < 3; ++i)
        if (auto* card = tutorialOf(c).card(i); card && card->isOpen()) return i;
    return -1;
}
}  // namespace

TEST(TutorialMatch, APrivateRoomOfOneThenTheCountdownAndTheRunner) {
    MatchCluster cl;
    MatchClient& a = tutorialPlayer(cl, "Anka");
    MatchClient& b = tutorialPlayer(cl, "Bora");
    cl.run(0.1);
    EXPECT_EQ(a.match().roomStatus->text, "Starting Tutorial");
    EXPECT_EQ(a.match().playerToStart, 0);
    ASSERT_TRUE(cl.untilInRoom(a) && cl.untilInRoom(b));
    EXPECT_EQ(a.net->currentRoom()->maxPlayers, 1);
    EXPECT_NE(a.net->currentRoom()->name, b.net->currentRoom()->name) << "everyone plays the tutorial alone";
    EXPECT_EQ(a.match().joinAttempt, 0);

    double startAt = -1, threeAt = -1, spawnAt = -1;
    cl.runUntil(
        [&] {
            tapProceed(a);  // through the three cards
            if (startAt < 0 && a.match().startSequenceRan()) startAt = cl.time;
            if (threeAt < 0 && a.match().countdown->text == "3") threeAt = cl.time;
            if (spawnAt < 0 && NetworkInitiate::localPlayer(*a.world)) spawnAt = cl.time;
            return spawnAt >= 0;
        },
        20);
    ASSERT_GE(spawnAt, 0);
    EXPECT_TRUE(a.match().isTutorialIntroStarted);
    EXPECT_NEAR(threeAt - startAt, 0.0, 0.03);
    EXPECT_NEAR(spawnAt - startAt, 1.0, 0.03);
    cl.run(1.0);
    EXPECT_FALSE(a.intro().introStarted());
    EXPECT_FALSE(a.world->find("BotNumber2"));
    EXPECT_EQ(a.runners().size(), 1u);
    EXPECT_TRUE(a.errors.empty()) << a.errors.front();
}

TEST(TutorialMatch, TheRoomOfOneNeverTakesASecondPlayer) {
    MatchCluster cl;
    MatchClient& a = tutorialPlayer(cl, "Anka");
    MatchClient& b = tutorialPlayer(cl, "Bora", "");  // no scene: only its connection, asking for Anka's room
    ASSERT_TRUE(cl.untilInRoom(a));
    std::string room = a.net->currentRoom()->name;
    b.net->connectUsingSettings();
    ASSERT_TRUE(cl.runUntil([&] { return b.net->isConnectedAndReady(); }, 10));
    b.net->joinRoom(room);
    cl.run(2.0);
    EXPECT_FALSE(b.inRoom()) << "the tutorial room has one place";
    EXPECT_EQ(a.net->currentRoom()->playerCount(), 1);
    EXPECT_EQ(openCard(a), 0) << "the introduction goes on undisturbed";
}

// The tap-to-continue control finishes the first unfinished card: four taps never finish more
// than the three cards, however they fall, and the run starts once.
TEST(TutorialIntro, FourTapsAdvanceThreeCardsAndTheFourthChangesNothing) {
    struct Case {
        const char* how;
        bool allAtOnce;  // four taps in one frame at the first card, else one per card shown
    };
    const Case cases[] = {{"one tap per card, then one more", false}, {"four taps at the first card", true}};
    for (const auto& c : cases) {
        MatchCluster cl;
        MatchClient& a = tutorialPlayer(cl, "Anka");
        ASSERT_TRUE(cl.untilInRoom(a)) << c.how;
        auto& intro = *TutorialIntroManager::Shared(*a.world);
        std::vector<int> shown;  // cards in the order they were fully shown
        int taps = 0;
        cl.runUntil(
            [&] {
                int card = openCard(a);
                if (card >= 0 && (shown.empty() || shown.back() != card)) shown.push_back(card);
                if (card >= 0 && taps < 4 && tapProceed(a, c.allAtOnce ? 4 : 1)) taps += c.allAtOnce ? 4 : 1;
                return a.match().startSequenceRan();
            },
            20);
        ASSERT_TRUE(a.match().startSequenceRan()) << c.how;
        if (!c.allAtOnce) {
            EXPECT_EQ(taps, 3) << c.how;
            EXPECT_FALSE(tapProceed(a)) << c.how << ": the control is gone once the cards are read";
            game::pilot::tap(*a.world, *tutorialOf(a).proceedTouch);  // the fourth tap, where it was
            cl.run(0.1);
        }
        EXPECT_EQ(intro.isSequenceFinished, (std::array<bool, 3>{true, true, true})) << c.how;
        if (!c.allAtOnce) {
            EXPECT_EQ(shown, (std::vector<int>{0, 1, 2})) << c.how;
        }
        EXPECT_EQ(a.linesWith("tutorial: card ").size(), 3u) << c.how;
        EXPECT_EQ(a.linesWith("Match starting").size(), 1u) << c.how;
        EXPECT_TRUE(cl.runUntil([&] { return NetworkInitiate::localPlayer(*a.world).get() != nullptr; }, 5))
            << c.how;
        EXPECT_FALSE(tutorialOf(a).proceedTouch->activeSelf()) << c.how;
        EXPECT_TRUE(a.errors.empty()) << c.how << ": " << a.errors.front();
    }
}

// Each card is seen from its own fixed position: the card camera (the scene's main camera while
// the inspector camera is off) stands there while the card shows.
TEST(TutorialIntro, EachCardIsSeenFromItsOwnCameraPosition) {
    MatchCluster cl;
    MatchClient& a = tutorialPlayer(cl, "Anka");
    ASSERT_TRUE(cl.untilInRoom(a));
    auto& t = tutorialOf(a);
    for (int card = 0; card < 3; ++card) {
        ASSERT_TRUE(cl.runUntil([&] { return openCard(a) == card; }, 10)) << "card " << card + 1;
        auto* camera = t.tutorialCamera.get();
        ASSERT_TRUE(camera && camera->activeInHierarchy());
        EXPECT_EQ(a.world->findWithTag("MainCamera"), camera) << "the camera drawn";
        EXPECT_FALSE(a.world->find("InspectorCamera"));
        auto at = camera->transform.position();
        auto spot = t.tutorialCameraTransforms[static_cast<std::size_t>(card)]->transform.position();
        EXPECT_FLOAT_EQ(at.x, spot.x) << "card " << card + 1;
        EXPECT_FLOAT_EQ(at.z, spot.z) << "card " << card + 1;
        ASSERT_TRUE(tapProceed(a));
    }
}
