// Finding or creating a race room, and who decides the start: three clients in the real race
// scene against the real relay core.
#include <gtest/gtest.h>

#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// A seed of 0 is passed on as it is, and the fixture then derives one from the nickname.
PlayerSetup player(const char* nickname, std::uint64_t seed = 0) {
    PlayerSetup p;
    p.nickname = nickname;
    p.seed = seed;
    return p;
}

// True for one world only. The start arrives as a network call, so worlds may see it in different
// frames and tests wait for each one they need.
bool started(const MatchClient& c) {
    return c.match().startSequenceRan();
}
}  // namespace

// Follows one room through its whole wait: Anka finds nothing and creates it, Bora joins, Anka
// leaves, and two newcomers bring it to three. Each stage depends on the state left by the one
// before.
TEST(RoomSearch, ThreeFailedJoinsCreateARoomAndOnlyItsCreatorCountsDown) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    EXPECT_EQ(a.linesWith("Join attempt").size(), 3u);
    EXPECT_EQ(a.match().joinAttempt, 3);
    EXPECT_TRUE(a.match().isSearchingForPlayers);
    EXPECT_EQ(a.net->currentRoom()->maxPlayers, 3);
    EXPECT_TRUE(a.net->isMasterClient());
    // The attempts are 2 s apart: the room is made about 4 s after the first try.
    EXPECT_EQ(a.match().roomStatus->text, "Found Game Room, Looking for Players");
    EXPECT_TRUE(a.saw("Joined room"));

    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    // Gives Anka's countdown time to fall below 15 and both worlds time to show the new player
    // count.
    cl.run(1.0);
    EXPECT_EQ(b.match().joinAttempt, 0) << "the first random join finds the waiting room";
    EXPECT_FALSE(b.match().isSearchingForPlayers);
    EXPECT_FLOAT_EQ(b.match().spawnBotCountdown, 15.0f) << "a joiner never counts down";
    EXPECT_LT(a.match().spawnBotCountdown, 15.0f);
    EXPECT_EQ(b.match().playerCount->text, "2/3");
    EXPECT_EQ(a.match().playerCount->text, "2/3");

    // The creator leaves before the start: the joiner is master now, but takes over only the
    // three-player test, not the bot countdown; the room waits.
    a.net->leaveRoom();
    // Longer than the 15 s bot countdown, so a countdown taken over by Bora would have started the
    // match by now.
    cl.run(20.0);
    EXPECT_TRUE(b.net->isMasterClient());
    EXPECT_FALSE(started(b));
    EXPECT_FLOAT_EQ(b.match().spawnBotCountdown, 15.0f);

    MatchClient& c = cl.add(player("Cem"));
    MatchClient& d = cl.add(player("Deniz"));
    // Bora is alone in the room, so Cem makes two and only Deniz makes the three that start it.
    // That the start came from the player count shows in willSpawnBots staying false.
    ASSERT_TRUE(cl.runUntil([&] { return started(b) && started(c) && started(d); }, 30));
    EXPECT_FALSE(c.match().willSpawnBots);
    EXPECT_FALSE(b.match().willSpawnBots);
}

TEST(RoomSearch, StatusTextsFollowTheLanguageAndUnknownCodesGetEnglish) {
    struct Case {
        const char* language;
        const char* searching;
        const char* creating;
    };
    const Case cases[] = {
        {"TR", "Olası Oyunlar Aranıyor", "Oyuncu Aranıyor"},
        {"FR", "À la recherche de jeux potentiels ",
         "Recherche de joueurs"},  // the trailing space is the text's
        {"GER", "Suche nach Spielen", "Auf der Suche nach Spielern"},
        {"JA", "Looking for Potential Games", "Looking for Players"},
    };
    for (const auto& c : cases) {
        // Each language gets a fresh relay. With a room left from the case before, the random join
        // would succeed and the third attempt would never come.
        MatchCluster cl;
        PlayerSetup p = player("Ece");
        p.language = c.language;
        MatchClient& e = cl.add(p);
        // Still before the client connects at 1.1 s: the searching text is there from the scene's
        // start.
        cl.run(0.1);
        EXPECT_EQ(e.match().roomStatus->text, c.searching) << c.language;
        ASSERT_TRUE(cl.runUntil([&] { return e.match().joinAttempt == 3; })) << c.language;
        EXPECT_EQ(e.match().roomStatus->text, c.creating) << c.language;
    }
}

TEST(RoomSearch, ThreeHumansStartAtOnceWithoutBots) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    // Waiting for each join before adding the next player makes Anka the room's creator and
    // master, which the checks below rely on.
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    MatchClient& c = cl.add(player("Cem"));
    ASSERT_TRUE(cl.untilInRoom(c));
    // The master's next frame sees three and starts; the call comes back through the relay.
    ASSERT_TRUE(cl.runUntil([&] { return started(a) && started(b) && started(c); }, 1.0));
    // This flag marks the request for the start, not a runner on the track: it is already true
    // here, while the runners follow about 15 s later.
    EXPECT_TRUE(a.match().isLocalPlayerSpawned);
    EXPECT_FALSE(a.match().isSearchingForPlayers);
    EXPECT_FALSE(a.match().willSpawnBots);
    EXPECT_FALSE(b.match().isLocalPlayerSpawned) << "only the master requests the start";

    ASSERT_TRUE(cl.runUntil(
        [&] { return a.runners().size() == 3 && b.runners().size() == 3 && c.runners().size() == 3; }, 20));
    // A bot made late would still turn up within this second, so the absence checks below are not
    // made too early.
    cl.run(1.0);
    for (auto* client : {&a, &b, &c}) {
        EXPECT_FALSE(client->world->find("BotNumber2")) << client->setup.nickname;
        EXPECT_FALSE(client->world->find("BotNumber3")) << client->setup.nickname;
        for (auto* r : client->runners()) EXPECT_FALSE(r->isBot);
        // The message is evaluated only when the check fails, so front() is never called on an
        // empty list.
        EXPECT_TRUE(client->errors.empty()) << client->errors.front();
    }
}

TEST(RoomSearch, TheRoomIsClosedAndInvisibleFromTheStart) {
    MatchCluster cl;
    MatchClient& a = cl.add(player("Anka"));
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add(player("Bora"));
    ASSERT_TRUE(cl.untilInRoom(b));
    // Two players start only through the 15 s bot countdown, hence the limit of 20 s.
    ASSERT_TRUE(cl.runUntil([&] { return started(a); }, 20));
    // Lets the closed and hidden state reach Bora's copy of the room as well.
    cl.run(0.2);
    for (auto* c : {&a, &b}) {
        EXPECT_FALSE(c->net->currentRoom()->isOpen) << c->setup.nickname;
        EXPECT_FALSE(c->net->currentRoom()->isVisible) << c->setup.nickname;
    }
    // A newcomer finds no room to join and makes its own.
    MatchClient& c = cl.add(player("Cem"));
    ASSERT_TRUE(cl.untilInRoom(c));
    EXPECT_EQ(c.match().joinAttempt, 3);
    EXPECT_NE(c.net->currentRoom()->name, a.net->currentRoom()->name);
}

TEST(RoomSearch, PlayersStillInAnotherRoomNeitherSearchNorStartThere) {
    // Party members come to the race scene still in their party room; with nothing to take them
    // to a race room (a party's own search does) they stay there, and no race starts in it.
    MatchCluster cl;
    std::vector<MatchClient*> party;
    for (const char* name : {"Anka", "Bora", "Cem"}) party.push_back(&cl.add(player(name), ""));
    net::RoomOptions options;
    options.maxPlayers = 3;
    options.isVisible = false;
    for (auto* c : party) {
        c->net->connectUsingSettings();
        ASSERT_TRUE(cl.runUntil([&] { return c->net->isConnectedAndReady(); }));
        c->net->joinOrCreateRoom("party", options);
        ASSERT_TRUE(cl.untilInRoom(*c));
    }
    for (auto* c : party) c->world->scenes().load("SampleScene1");
    cl.run(30);
    for (auto* c : party) {
        EXPECT_EQ(c->match().joinAttempt, 0) << c->setup.nickname;
        EXPECT_FALSE(c->match().isSearchingForPlayers) << c->setup.nickname;
        EXPECT_FALSE(started(*c)) << "three in the party room, and still no race there";
        EXPECT_EQ(c->net->currentRoom()->name, "party");
    }
}
