// Rooms through the game-facing Network layer against the real relay core, in process.
#include <gtest/gtest.h>

#include "cluster.h"

using namespace dv;
using namespace dv::testing;
using net::ReturnCode;

// Follows one room from the empty relay to three of three places, with the refusals met on the
// way.
TEST(Rooms, JoinRandomFailsWithoutARoomThenCreateAndTwoJoiners) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    ASSERT_TRUE(cl.runUntil([&] { return c.net->isConnectedAndReady(); }));
    EXPECT_EQ(a.rec->log.front(), "connected");

    a.net->joinRandomRoom();
    ASSERT_TRUE(cl.runUntil([&] { return a.rec->saw("random failed no match found"); }));
    EXPECT_FALSE(a.net->inRoom());

    a.net->createRoom("race", {3, true, true});
    ASSERT_TRUE(cl.runUntil([&] { return a.net->inRoom(); }));
    EXPECT_EQ(a.rec->lines("created").size(), 1u);
    b.net->joinRandomRoom();
    // Bo must be inside before cy asks, so that they become actors 2 and 3 in this order.
    cl.runUntil([&] { return b.net->inRoom(); });
    c.net->joinRandomRoom();
    // Also waits for ana's own player count, because her "entered 3" line is checked next and
    // could arrive after cy is in.
    ASSERT_TRUE(cl.runUntil([&] { return c.net->inRoom() && a.net->currentRoom()->playerCount() == 3; }));

    EXPECT_EQ(c.net->currentRoom()->name, "race");
    EXPECT_EQ(a.rec->lines("entered"), (std::vector<std::string>{"entered 2", "entered 3"}));
    // Only the client that made the room hears "created"; a joiner does not.
    EXPECT_TRUE(c.rec->lines("created").empty());
    const net::Room& room = *c.net->currentRoom();
    ASSERT_EQ(room.playerCount(), 3);
    struct Want {
        int actor;
        const char* nickname;
        bool local;
        bool master;
    };
    // Seen from cy's side: the players are listed by actor number, the last is the local one, and
    // the creator is master.
    const Want want[] = {{1, "ana", false, true}, {2, "bo", false, false}, {3, "cy", true, false}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(room.players[i].actorNumber, want[i].actor);
        EXPECT_EQ(room.players[i].nickname, want[i].nickname);
        EXPECT_EQ(room.players[i].isLocal, want[i].local);
        EXPECT_EQ(room.players[i].isMasterClient, want[i].master);
    }
    EXPECT_EQ(room.players[0].userId, "") << "user ids are not published unless asked";
    // A client knows its own user id even where the room does not publish the others'.
    EXPECT_EQ(c.net->localPlayer()->userId, "cy");
    EXPECT_TRUE(a.net->isMasterClient());

    // Being in a room is refused with its own message, apart from the one dee gets below for a
    // name already taken.
    a.net->createRoom("race");
    EXPECT_TRUE(cl.runUntil([&] { return a.rec->saw("create failed already in a room"); }));
    Client& d = cl.add("dee");
    cl.runUntil([&] { return d.net->isConnectedAndReady(); });
    d.net->createRoom("race");
    EXPECT_TRUE(cl.runUntil([&] { return d.rec->saw("create failed room exists"); }));
    // The only room has all its places taken, so the random search finds none, just as on an empty
    // relay.
    d.net->joinRandomRoom();
    EXPECT_TRUE(cl.runUntil([&] { return d.rec->saw("random failed no match found"); })) << "3 of 3 is full";
}

// Ana, actor 1 and master, leaves. Bo, actor 2, takes over, and ana's return gives her a new
// number and not the master's role.
TEST(Rooms, MasterSwitchesToTheLowestRemainingActorAndNumbersAreNeverReused) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    // A limit of 0 does not keep anyone out: all three get in.
    cl.gather({&a, &b, &c}, "r", {0, true, true});
    EXPECT_FALSE(b.view->isMine());
    EXPECT_TRUE(a.view->isMine()) << "scene views belong to the master";

    a.net->leaveRoom();
    ASSERT_TRUE(cl.runUntil([&] { return b.net->isMasterClient(); }));
    // Lets cy hear the change too, as the wait above looked only at bo.
    cl.run(0.1);
    EXPECT_EQ(b.rec->lines("player left").size(), 1u);
    // The last two lines fix the order: the departure is told before the new master is named.
    auto tail = std::vector<std::string>(c.rec->log.end() - 2, c.rec->log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"player left 1", "master 2"}));
    EXPECT_TRUE(b.view->isMine());
    EXPECT_FALSE(c.view->isMine());
    EXPECT_TRUE(a.rec->saw("left"));
    // Looks the player up by actor number, not by place in the list, which has moved up since ana
    // left.
    EXPECT_TRUE(c.net->currentRoom()->player(2)->isMasterClient);

    a.net->joinRoom("r");
    ASSERT_TRUE(cl.runUntil([&] { return a.net->inRoom(); }));
    // Numbers 1 to 3 were given out before, so the next is 4 although 1 is free again.
    EXPECT_EQ(a.net->localActorNumber(), 4);
    EXPECT_FALSE(a.net->isMasterClient());
}

// A closed room refuses both ways in, while an invisible one is only kept out of random matching.
TEST(Rooms, ClosedAndInvisibleRooms) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    cl.gather({&a, &b}, "r");
    cl.runUntil([&] { return c.net->isConnectedAndReady(); });

    b.net->setRoomOpen(false);
    // The answer comes back as a properties result, and ana's copy of the room must stay open.
    ASSERT_TRUE(cl.runUntil([&] { return b.rec->saw("properties not the master client"); }));
    EXPECT_TRUE(a.net->currentRoom()->isOpen);

    a.net->setRoomOpen(false);
    // Once bo sees the room closed, the relay has applied it, so cy's attempts cannot overtake the
    // change.
    ASSERT_TRUE(cl.runUntil([&] { return !b.net->currentRoom()->isOpen; }));
    c.net->joinRoom("r");
    ASSERT_TRUE(cl.runUntil([&] { return c.rec->saw("join failed room closed"); }));
    c.net->joinRandomRoom();
    ASSERT_TRUE(cl.runUntil([&] { return c.rec->saw("random failed no match found"); }));

    a.net->setRoomOpen(true);
    a.net->setRoomVisible(false);
    // Gives both changes time to reach the relay before cy searches again.
    cl.run(0.2);
    c.net->joinRandomRoom();
    // Counts the lines instead of using saw, because the failure from the closed room is already
    // in the log.
    ASSERT_TRUE(cl.runUntil([&] { return c.rec->lines("random failed").size() == 2; }))
        << "invisible: not offered";
    c.net->joinRoom("r");
    ASSERT_TRUE(cl.runUntil([&] { return c.net->inRoom(); })) << "invisible: found by name";
}

// Reserved places count towards the limit, and a change of the list is applied only if the list is
// still what the sender expected.
TEST(Rooms, ExpectedUsersHoldPlacesAndAStaleConditionChangesNothing) {
    Cluster cl;
    Client& ana = cl.add("ana");
    Client& bo = cl.add("bo");
    Client& cy = cl.add("cy");
    Client& dee = cl.add("dee");
    cl.runUntil([&] { return dee.net->isConnectedAndReady() && bo.net->isConnectedAndReady(); });

    // Ana takes one place and holds one for bo, which leaves one of the three for cy and none for
    // dee.
    ana.net->createRoom("party", {3, true, false, true}, {"bo"});
    ASSERT_TRUE(cl.runUntil([&] { return ana.net->inRoom(); }));
    cy.net->joinRoom("party");
    ASSERT_TRUE(cl.runUntil([&] { return cy.net->inRoom(); })) << "two players and one reservation fit in 3";
    dee.net->joinRoom("party");
    ASSERT_TRUE(cl.runUntil([&] { return dee.rec->saw("join failed room full"); }))
        << "the last place is bo's";
    EXPECT_EQ(cy.net->currentRoom()->players[0].userId, "ana") << "this room publishes user ids";

    // Both ask in the same frame, on the same current list: one wins, the other is stale.
    net::PropertyTable expected{{net::kExpectedUsersKey, net::PropertyValue{std::vector<std::string>{"bo"}}}};
    // The second table is the condition: the change counts only while the list is still just bo.
    // Ana's request is applied first and makes it bo and eve, so cy's condition no longer holds.
    ana.net->setRoomProperties(
        {{net::kExpectedUsersKey, net::PropertyValue{std::vector<std::string>{"bo", "eve"}}}}, expected);
    cy.net->setRoomProperties(
        {{net::kExpectedUsersKey, net::PropertyValue{std::vector<std::string>{"bo", "fay"}}}}, expected);
    // Waits for cy's answer; the extra 0.1 s lets ana's result and the new list reach both.
    ASSERT_TRUE(cl.runUntil([&] { return !cy.rec->lines("properties").empty(); }));
    cl.run(0.1);
    EXPECT_EQ(ana.rec->lines("properties"), (std::vector<std::string>{"properties ok"}));
    EXPECT_EQ(cy.rec->lines("properties"), (std::vector<std::string>{"properties condition failed"}));
    // The loser must show the winner's list too, with no trace of fay.
    for (Client* c : {&ana, &cy})
        EXPECT_EQ(*c->net->currentRoom()->expectedUsers, (std::vector<std::string>{"bo", "eve"})) << c->user;

    // Bo's own reservation turns into his place, so he gets in where dee was refused, and the room
    // ends with three players.
    bo.net->joinRoom("party");
    ASSERT_TRUE(cl.runUntil([&] { return bo.net->inRoom(); })) << "a reserved user takes its place";
    EXPECT_EQ(bo.net->currentRoom()->playerCount(), 3);
}

// The three names cover the three answers: in a room, online outside one, and not online. An
// invisible room is still named to whoever looks up a friend.
TEST(Rooms, FriendLookupTellsOnlineInRoomAndTheRoom) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    cl.gather({&a}, "hidden-room", {3, true, false});
    // Bo has to be connected before the lookup, or he would be reported as offline.
    cl.runUntil([&] { return b.net->isConnectedAndReady() && c.net->isConnectedAndReady(); });
    c.net->findFriends({"ana", "bo", "nobody"});
    ASSERT_TRUE(cl.runUntil([&] { return c.rec->lines("friend").size() == 3; }));
    // The room's name is empty for the last two, so their lines end in a space.
    EXPECT_EQ(c.rec->lines("friend"),
              (std::vector<std::string>{"friend ana true true hidden-room", "friend bo true false ",
                                        "friend nobody false false "}));
}

// Each way of losing the connection must give its own cause, so the game can tell them apart.
TEST(Rooms, DisconnectCausesTellApart) {
    struct Case {
        const char* what;
        std::function<void(Cluster&, Client&)> act;
        const char* expect;
    };
    const Case cases[] = {
        {"own request", [](Cluster&, Client& c) { c.net->disconnect(); }, "disconnected client request"},
        {"relay gone silent", [](Cluster& cl, Client& c) { cl.sim.cut(*c.transport); },
         "disconnected server timeout"},
        {"relay shut down", [](Cluster& cl, Client&) { cl.relay.core().shutdown(); },
         "disconnected server shut down"},
        {"flooding",
         [](Cluster&, Client& c) {
             // All 2000 calls are made in one frame, so the relay sees a burst. Ana is alone in
             // the room, so it is the sending that counts, not the delivery.
             for (int i = 0; i < 2000; ++i) c.view->RPC("Say", net::RpcTarget::Others, "spam");
         },
         "disconnected kicked"},
    };
    for (const auto& k : cases) {
        // A new cluster for each case, because shutting the relay down or cutting a link would
        // spoil the next one.
        Cluster cl;
        Client& a = cl.add("ana");
        cl.gather({&a}, "r");
        k.act(cl, a);
        // The default wait is 5 simulated seconds, so the silent relay has to be noticed within
        // that time.
        EXPECT_TRUE(cl.runUntil([&] { return a.rec->saw(k.expect); })) << k.what;
        EXPECT_FALSE(a.net->inRoom()) << k.what;
    }
}

// All three are added without connecting, so their settings can be spoiled first.
TEST(Rooms, RefusedTicketsAndMissingRelays) {
    Cluster cl;
    Client& forged = cl.add("ana", false);
    // The ticket names the right user but is signed with a fresh key that the relay does not know,
    // so the signature is what fails.
    forged.net->settings().ticket =
        protocol::signTicket({"ana", "ana", 4102444800}, protocol::generateKeyPair().secretKey);
    forged.net->connectUsingSettings();
    Client& impostor = cl.add("bo", false);
    // This ticket has the relay's own signature, but it was issued for cy while the client calls
    // itself bo.
    impostor.net->settings().ticket = cl.relay.ticketFor("cy", "cy");  // someone else's ticket
    impostor.net->connectUsingSettings();
    Client& lost = cl.add("dee", false);
    // An address with no relay behind it must end in a cause of its own, not in a refused ticket.
    lost.net->settings().address = "nowhere";
    lost.net->connectUsingSettings();
    ASSERT_TRUE(cl.runUntil([&] {
        return !forged.net->isConnected() && !impostor.net->isConnected() && !lost.net->isConnected();
    }));
    // Whole logs are compared: one disconnect each, and no "connected" before it.
    EXPECT_EQ(forged.rec->log, (std::vector<std::string>{"disconnected ticket refused"}));
    EXPECT_EQ(impostor.rec->log, (std::vector<std::string>{"disconnected ticket refused"}));
    EXPECT_EQ(lost.rec->log, (std::vector<std::string>{"disconnected could not connect"}));
}
