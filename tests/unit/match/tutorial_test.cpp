// The tutorial's match side: a private room of one, the tutorial's introduction, then the
// countdown at once and the runner a second later, with no bots and no intro.
#include <gtest/gtest.h>

#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

TEST(TutorialMatch, APrivateRoomOfOneThenTheCountdownAndTheRunner) {
    MatchCluster cl;
    PlayerSetup p;
    p.nickname = "Anka";
    MatchClient& a = cl.add(p, "Tutorial");
    p.nickname = "Bora";
    MatchClient& b = cl.add(p, "Tutorial");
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
            if (startAt < 0 && a.match().startSequenceRan()) startAt = cl.time;
            if (threeAt < 0 && a.match().countdown->text == "3") threeAt = cl.time;
            if (spawnAt < 0 && NetworkInitiate::localPlayer(*a.world)) spawnAt = cl.time;
            return spawnAt >= 0;
        },
        10);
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
