// ExtensionMethods against the real relay core: what is refused before anything is sent, and
// what the relay's compare-and-swap makes of what is sent.
#include <gtest/gtest.h>

#include "game/networking/extension_methods.h"
#include "unit/net/cluster.h"

using namespace dv;
using namespace dv::testing;

namespace {
using Users = std::vector<std::string>;

// A room without a list reads as an empty one. The client must be in a room.
Users expectedOf(const Client& c) {
    return c.net->currentRoom()->expectedUsers.value_or(Users{});
}
// Counts the relay's replies to property changes. After a short run, 0 means that no change was
// sent.
size_t answers(const Client& c) {
    return c.rec->lines("properties").size();
}

// `who` in one room; the first creates it with these options and expected users.
void roomOf(Cluster& cl, const std::vector<Client*>& who, net::RoomOptions options,
            const Users& expected = {}) {
    // Everyone is connected before the room is made, as creating and joining need a ready
    // connection.
    for (auto* c : who) cl.runUntil([c] { return c->net->isConnectedAndReady(); });
    who[0]->net->createRoom("party", options, expected);
    cl.runUntil([&] { return who[0]->net->inRoom(); });
    // The others join one at a time, so the order of who is also the order of joining.
    for (size_t i = 1; i < who.size(); ++i) {
        who[i]->net->joinRoom("party");
        cl.runUntil([&] { return who[i]->net->inRoom(); });
    }
    // Lets the last join reach the players already in the room, so they start from the same view
    // of it.
    cl.run(0.1);
}
}  // namespace

TEST(ExpectedUsers, InvitingSomeoneAlreadyExpectedIsRefusedAndSendsNothing) {
    Cluster cl;
    Client& a = cl.add("ana");
    // In these option lists the first value is the maximum number of players and the last says
    // whether user ids are published.
    roomOf(cl, {&a}, {3, true, false, true}, {"cem"});
    EXPECT_FALSE(ExtensionMethods::AddExpectedUser(*a.net, "cem", false));
    EXPECT_FALSE(ExtensionMethods::AddExpectedUser(*a.net, "", true));
    // A list is taken whole or not at all: dee is new, but cem is already expected, so dee is not
    // added either.
    EXPECT_FALSE(ExtensionMethods::AddExpectedUsers(*a.net, {"dee", "cem"}, true));
    EXPECT_FALSE(ExtensionMethods::AddExpectedUsers(*a.net, {}, true));
    cl.run(0.2);
    EXPECT_EQ(answers(a), 0u);
    EXPECT_EQ(expectedOf(a), (Users{"cem"}));
}

TEST(ExpectedUsers, AFullPartyRoomRefusesAnotherInviteUnlessForced) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    Client& c = cl.add("cy");
    // Three players in three places: the room is full before anyone is invited.
    roomOf(cl, {&a, &b, &c}, {3, true, false, true});
    EXPECT_FALSE(ExtensionMethods::AddExpectedUser(*a.net, "dee", false));
    cl.run(0.2);
    EXPECT_EQ(answers(a), 0u);

    EXPECT_TRUE(ExtensionMethods::AddExpectedUser(*a.net, "dee", true));
    cl.run(0.2);
    EXPECT_EQ(a.net->currentRoom()->maxPlayers, 4) << "forced: one place more";
    // Read on another client than the one that asked, which shows the change went through the
    // relay to the room.
    EXPECT_EQ(expectedOf(b), (Users{"dee"}));

    // A user who is already a player takes no new place.
    EXPECT_TRUE(ExtensionMethods::AddExpectedUser(*a.net, "bo", false));
    cl.run(0.2);
    // The three players and dee fill the four places. bo is both player and expected but counts
    // once, so no fifth place is needed even without forcing.
    EXPECT_EQ(expectedOf(c), (Users{"dee", "bo"}));
    EXPECT_EQ(c.net->currentRoom()->maxPlayers, 4);
}

TEST(ExpectedUsers, PlayersWithoutKnownUserIdsCannotBeMatched) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    roomOf(cl, {&a, &b}, {2, true, false, false});  // user ids not published
    // bo is in the room, but without published ids cannot be recognised there. Forcing does not
    // help, because it lifts only the limit on places.
    EXPECT_FALSE(ExtensionMethods::AddExpectedUser(*a.net, "bo", true));
    EXPECT_FALSE(ExtensionMethods::AddExpectedUsers(*a.net, {"cem"}, true));
}

TEST(ExpectedUsers, ARoomWithoutAMaximumAlwaysTakesTheInvitee) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    // A maximum of 0 means no limit. It must stay 0 after the invitations instead of turning into
    // a real limit.
    roomOf(cl, {&a, &b}, {0, true, false, true});
    EXPECT_TRUE(ExtensionMethods::AddExpectedUser(*a.net, "cem", false));
    cl.run(0.2);
    // Sent by the other player. The run before it has brought that client's list up to date,
    // without which the relay would refuse the change as stale.
    EXPECT_TRUE(ExtensionMethods::AddExpectedUsers(*b.net, {"dee", "eli"}, false));
    cl.run(0.2);
    EXPECT_EQ(expectedOf(a), (Users{"cem", "dee", "eli"}));
    EXPECT_EQ(a.net->currentRoom()->maxPlayers, 0);
}

TEST(ExpectedUsers, RemovingAndTheRelaysConditionOnTheCurrentList) {
    Cluster cl;
    Client& a = cl.add("ana");
    Client& b = cl.add("bo");
    roomOf(cl, {&a, &b}, {0, true, false, true}, {"cem", "dee"});
    EXPECT_FALSE(ExtensionMethods::RemoveExpectedUser(*a.net, "eli"));
    EXPECT_FALSE(ExtensionMethods::RemoveExpectedUser(*a.net, ""));
    // Removal also takes the whole list or nothing: cem is expected, but eli is not.
    EXPECT_FALSE(ExtensionMethods::RemoveExpectedUsers(*a.net, {"cem", "eli"}));
    EXPECT_FALSE(ExtensionMethods::RemoveExpectedUsers(*a.net, {"cem", "dee", "eli"}));
    cl.run(0.2);
    EXPECT_EQ(answers(a), 0u);

    // Both ask from the same list; the relay takes the first and refuses the stale second.
    EXPECT_TRUE(ExtensionMethods::RemoveExpectedUser(*a.net, "cem"));
    // True says only that the request was sent. Nothing has run since the removal above, so this
    // client still works from cem and dee while the relay will already hold dee alone.
    EXPECT_TRUE(ExtensionMethods::AddExpectedUser(*b.net, "eli", false));
    cl.run(0.3);
    EXPECT_EQ(expectedOf(a), (Users{"dee"}));
    EXPECT_EQ(a.rec->lines("properties"), (std::vector<std::string>{"properties ok"}));
    EXPECT_EQ(b.rec->lines("properties"), (std::vector<std::string>{"properties condition failed"}));

    // The run has delivered the new list to this client, so its condition now matches and the
    // change is taken.
    EXPECT_TRUE(ExtensionMethods::RemoveExpectedUsers(*b.net, {"dee"}));
    cl.run(0.2);
    EXPECT_EQ(expectedOf(a), Users{});
    EXPECT_FALSE(ExtensionMethods::RemoveExpectedUser(*a.net, "dee")) << "an empty list holds no one";
}
