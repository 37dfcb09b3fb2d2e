// The party room: invitations, joining the leader, the leader's icons, kicking and leaving.
#include <gtest/gtest.h>

#include "engine/milestones.h"
#include "game/match/network_initiate.h"
#include "unit/social/social_fixture.h"

namespace dv::testing {
namespace {

// Annie invites her online friends; each accepts from the pop-up.
struct PartyFixture {
    // Runs after the member initialisers below, so all three players are already connected and the
    // lookup finds both friends online.
    PartyFixture() {
        s.showFriends(annie, {"Bobby1", "Cyrus1"});
    }
    // Goes straight to the manager and not through a row's button, so no page has to be open. The
    // cooldown test presses the button instead.
    void invite(MatchClient& from, const std::string& to) { SocialCluster::party(from).SendPartyInvite(to); }
    void accept(MatchClient& who) {
        // The invitation has to cross the simulated chat before the pop-up can be accepted. A
        // failed ASSERT here leaves only this helper, not the calling test.
        ASSERT_TRUE(s.cluster.runUntil([&] { return SocialCluster::inviteShown(who); }, 3));
        SocialCluster::popUps(who).AcceptPartyInvite();
    }
    // Annie's party with Bobby and Cyrus in it.
    void gather() {
        // The friends are brought in one after the other, with the room's count confirmed each
        // time: two with Bobby, then three with Cyrus.
        invite(annie, "Bobby1");
        accept(bobby);
        ASSERT_TRUE(s.inParty(bobby, 2));
        invite(annie, "Cyrus1");
        accept(cyrus);
        ASSERT_TRUE(s.inParty(cyrus, 3));
        // Being in the room does not yet mean knowing who leads it, so the leader's id is awaited
        // separately before a test looks at the icons.
        ASSERT_TRUE(s.cluster.runUntil([&] {
            return SocialCluster::player(bobby).partyLeaderUserID == "Annie1" &&
                   SocialCluster::player(cyrus).partyLeaderUserID == "Annie1";
        }, 3));
    }
    // The member slot names `who` shows, in order ("" for an empty slot).
    std::vector<std::string> slots(MatchClient& who) {
        std::vector<std::string> out;
        for (auto& t : SocialCluster::partyUi(who).uiUsernameTexts) out.push_back(t->text);
        return out;
    }
    // False means either that the icon is off or that `who` has no slot with this name.
    bool leaderIconOn(MatchClient& who, const std::string& id) {
        auto& ui = SocialCluster::partyUi(who);
        for (size_t i = 0; i < ui.uiUsernameTexts.size(); ++i)
            if (ui.uiUsernameTexts[i]->text == id) return ui.uiPartyLeaderIcons[i]->gameObject().activeSelf();
        return false;
    }

    // Must stay ahead of the three references: members are initialised in declaration order, and
    // each of them calls s.add.
    SocialCluster s;
    MatchClient& annie = s.add("Annie1");
    MatchClient& bobby = s.add("Bobby1");
    MatchClient& cyrus = s.add("Cyrus1");
};

TEST(Party, AFirstInvitationCreatesARoomOfThreeWithTheFriendExpected) {
    PartyFixture p;
    p.invite(p.annie, "Bobby1");
    ASSERT_TRUE(p.s.cluster.runUntil([&] { return p.annie.inRoom(); }, 3));
    const auto* room = p.annie.net->currentRoom();
    // The leader and two friends, which agrees with the "(2/2)" shown for a full party.
    EXPECT_EQ(room->maxPlayers, 3);
    EXPECT_FALSE(room->isVisible);
    EXPECT_TRUE(room->publishUserId);
    // The list is optional, so its presence is asserted before it is dereferenced.
    ASSERT_TRUE(room->expectedUsers.has_value());
    EXPECT_EQ(*room->expectedUsers, std::vector<std::string>{"Bobby1"});
    EXPECT_TRUE(p.annie.saw("Party room successfully created!"));
    ASSERT_TRUE(p.s.cluster.runUntil([&] { return SocialCluster::inviteShown(p.bobby); }, 2));
    EXPECT_EQ(SocialCluster::inviteSender(p.bobby), "Annie1");
    // Bobby has not accepted yet: the inviter counts as being in a party, and as its leader, from
    // the creation of the room.
    EXPECT_TRUE(SocialCluster::player(p.annie).isInParty);
    EXPECT_TRUE(SocialCluster::player(p.annie).isPartyLeader);
}

TEST(Party, ASecondInvitationWithinTheCooldownIsImpossible) {
    PartyFixture p;
    auto& rows = SocialCluster::rows(p.annie);
    // Searches by name on each call instead of keeping an index, because the list is redrawn while
    // the cooldown runs. It has to return a reference, so a missing row is reported with
    // ADD_FAILURE and row 0 stands in.
    auto button = [&](const std::string& id) -> engine::Button& {
        for (size_t i = 0; i < rows.uiUsernameTexts.size(); ++i)
            if (rows.uiUsernameTexts[i]->text == id) return *rows.uiInviteButtons[i];
        ADD_FAILURE() << id << " has no row";
        return *rows.uiInviteButtons[0];
    };
    p.s.openFriendsPage(p.annie);
    ASSERT_TRUE(button("Bobby1").click());
    p.s.cluster.run(0.1);
    EXPECT_FALSE(button("Bobby1").interactable);
    // The cooldown belongs to the invited friend, not to the whole list.
    EXPECT_TRUE(button("Cyrus1").interactable);
    // With the 0.1 s above, this stops 0.9 s before the cooldown ends. The further 1.2 s below
    // passes the end by 0.3 s.
    p.s.cluster.run(SocialCluster::party(p.annie).inviteCooldownDuration - 1.0);
    EXPECT_FALSE(button("Bobby1").interactable) << "still cooling down, after redraws too";
    p.s.cluster.run(1.2);
    EXPECT_TRUE(button("Bobby1").interactable);
}

TEST(Party, MembersJoinTheLeadersRoomAndSeeTheLeader) {
    PartyFixture p;
    p.gather();
    for (auto* who : {&p.annie, &p.bobby, &p.cyrus}) {
        EXPECT_TRUE(p.leaderIconOn(*who, "Annie1")) << who->setup.nickname;
        EXPECT_FALSE(p.leaderIconOn(*who, "Bobby1")) << who->setup.nickname;
        EXPECT_EQ(SocialCluster::player(*who).partyMemberIDs.size(), 3u) << who->setup.nickname;
    }
    EXPECT_FALSE(SocialCluster::player(p.bobby).isPartyLeader);
    // The counter leaves out the player: three members in the room read as two of two slots.
    EXPECT_EQ(SocialCluster::rows(p.annie).partySlotCounterText->text, "(2/2)");
    EXPECT_TRUE(p.bobby.saw("Joined room: "));
}

TEST(Party, WhenTheLeaderLeavesTheNewMasterLeadsOnEveryMember) {
    PartyFixture p;
    p.gather();
    SocialCluster::party(p.annie).LeaveParty();
    // Waits until Bobby's client has seen the room shrink, so the master read next can no longer
    // be Annie.
    ASSERT_TRUE(p.s.cluster.runUntil([&] {
        return p.bobby.net->currentRoom() && p.bobby.net->currentRoom()->playerCount() == 2;
    }, 3));
    // The test does not assume which member takes over. Two remain, so if Bobby is not the master,
    // Cyrus is.
    std::string master = p.bobby.net->isMasterClient() ? "Bobby1" : "Cyrus1";
    ASSERT_TRUE(p.s.cluster.runUntil([&] {
        return SocialCluster::player(p.bobby).partyLeaderUserID == master &&
               SocialCluster::player(p.cyrus).partyLeaderUserID == master;
    }, 3));
    for (auto* who : {&p.bobby, &p.cyrus}) EXPECT_TRUE(p.leaderIconOn(*who, master)) << who->setup.nickname;
    EXPECT_FALSE(SocialCluster::player(p.annie).isInParty);
    EXPECT_EQ(p.slots(p.annie), (std::vector<std::string>{"", "", ""}));
}

TEST(Party, KickingBobbyMakesOnlyBobbyLeave) {
    PartyFixture p;
    p.gather();
    auto& ui = SocialCluster::partyUi(p.annie);
    // The slot is searched for by name, so the order of members does not matter. If Bobby is
    // absent the search ends at the size, and the assertion below stops the test before any
    // indexing.
    size_t slot = 0;
    while (slot < ui.uiUsernameTexts.size() && ui.uiUsernameTexts[slot]->text != "Bobby1") ++slot;
    ASSERT_LT(slot, ui.uiUsernameTexts.size());
    // The slots were refreshed as members joined. Stacked handlers would kick more than once for
    // one press.
    EXPECT_EQ(ui.uiKickButtons[slot]->onClick.size(), 1u);
    p.s.openFriendsPage(p.annie);
    ASSERT_TRUE(ui.uiKickButtons[slot]->click());
    ASSERT_TRUE(p.s.cluster.runUntil([&] { return !p.bobby.inRoom(); }, 3));
    // Allows time for a kick that also reached Annie or Cyrus to take effect, since the checks
    // below expect them to have stayed.
    p.s.cluster.run(0.5);
    EXPECT_FALSE(SocialCluster::player(p.bobby).isInParty);
    EXPECT_TRUE(p.annie.inRoom());
    EXPECT_TRUE(p.cyrus.inRoom());
    EXPECT_EQ(p.annie.net->currentRoom()->playerCount(), 2);
    auto shown = p.slots(p.annie);
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "Bobby1"), 0);
}

TEST(Party, AcceptingWhileInAnotherPartyLeavesItFirst) {
    PartyFixture p;
    auto& dora = p.s.add("Dora01");
    p.invite(p.annie, "Bobby1");
    p.accept(p.bobby);
    ASSERT_TRUE(p.s.inParty(p.bobby, 2));
    // Dora is not part of the fixture, so her friend list has to be filled before she invites.
    p.s.showFriends(dora, {"Bobby1"});
    p.invite(dora, "Bobby1");
    p.accept(p.bobby);
    ASSERT_TRUE(p.s.cluster.runUntil([&] {
        // Bobby is between rooms for a while. Testing inRoom first keeps the name comparison from
        // using a room he does not have.
        return p.bobby.inRoom() && p.bobby.net->currentRoom()->name == dora.net->currentRoom()->name &&
               SocialCluster::player(p.bobby).isInParty;
    }, 8));
    EXPECT_EQ(SocialCluster::player(p.bobby).partyLeaderUserID, "Dora01");
    // Annie's room still exists with her alone in it, which shows that Bobby left it and did not
    // merely change his own state.
    ASSERT_TRUE(p.s.cluster.runUntil([&] { return p.annie.net->currentRoom()->playerCount() == 1; }, 3));
}

// `starter` presses play; the worlds of `all` (the party) go to the race scene as the loading
// scene would take them (these worlds keep no PlayerSave to name it); true once each has started.
bool raceFromTheMenu(SocialCluster& s, MatchClient& starter, const std::vector<MatchClient*>& all) {
    starter.world->findComponent<MainSceneUI>()->ButtonPressed("play");
    s.cluster.run(MainSceneUI::kLoadDelay + 0.5);
    for (auto* c : all) c->world->scenes().load("SampleScene1");
    return s.cluster.runUntil([&] {
        return std::all_of(all.begin(), all.end(), [](MatchClient* c) {
            auto* match = NetworkInitiate::Shared(*c->world);
            return match && match->startSequenceRan();
        });
    }, 40);
}

// The leader's search takes the whole party into one race room of its own, where the match
// starts with the three of them and no bot; back in the menu (as the results screen leaves:
// out of the room, disconnected, the menu loaded) the party is whole again, led as before.
TEST(PartyRace, TheLeadersSearchRacesThePartyInOneRoomAndTheMenuGathersItAgain) {
    PartyFixture p;
    p.gather();
    const std::string partyRoom = p.annie.net->currentRoom()->name;
    const std::vector<MatchClient*> all = {&p.annie, &p.bobby, &p.cyrus};
    ASSERT_TRUE(raceFromTheMenu(p.s, p.annie, all));
    const std::string raceRoom = p.annie.net->currentRoom()->name;
    EXPECT_NE(raceRoom, partyRoom);
    for (auto* c : all) {
        ASSERT_TRUE(c->inRoom()) << c->setup.nickname;
        EXPECT_EQ(c->net->currentRoom()->name, raceRoom) << c->setup.nickname;
        EXPECT_EQ(c->net->currentRoom()->playerCount(), 3) << c->setup.nickname;
        EXPECT_TRUE(c->saw("Joined room")) << c->setup.nickname;
        EXPECT_FALSE(c->saw("Bot for place")) << c->setup.nickname;
    }
    EXPECT_TRUE(p.annie.saw("3 players in the room: starting")) << "the leader made the room and starts it";

    for (auto* c : all) {
        c->net->leaveRoom();
        c->net->disconnect();
    }
    p.s.cluster.run(0.5);
    for (auto* c : all) c->world->scenes().load("Menu");
    ASSERT_TRUE(p.s.cluster.runUntil([&] {
        return std::all_of(all.begin(), all.end(), [](MatchClient* c) {
            return c->world->system<engine::Milestones>().reached("party-regathered");
        });
    }, 20));
    for (auto* c : all) {
        EXPECT_TRUE(p.s.inParty(*c, 3)) << c->setup.nickname;
        EXPECT_EQ(SocialCluster::player(*c).partyLeaderUserID, "Annie1") << c->setup.nickname;
        EXPECT_NE(c->net->currentRoom()->name, raceRoom) << c->setup.nickname;
    }
    EXPECT_TRUE(SocialCluster::player(p.annie).isPartyLeader);
    EXPECT_FALSE(SocialCluster::player(p.bobby).isPartyLeader);
}

// A party of two races in its own room too; its leader made the room, so its bot countdown
// fills the free place.
TEST(PartyRace, ATwoPlayerPartyGetsABotInTheFreePlace) {
    PartyFixture p;
    p.invite(p.annie, "Bobby1");
    p.accept(p.bobby);
    ASSERT_TRUE(p.s.inParty(p.bobby, 2));
    ASSERT_TRUE(raceFromTheMenu(p.s, p.annie, {&p.annie, &p.bobby}));
    EXPECT_EQ(p.bobby.net->currentRoom()->name, p.annie.net->currentRoom()->name);
    EXPECT_EQ(p.annie.net->currentRoom()->playerCount(), 2);
    EXPECT_TRUE(p.annie.saw("No more players came: starting with bots"));
    EXPECT_EQ(p.annie.linesWith("Bot for place 3 announced").size(), 1u);
    EXPECT_TRUE(p.annie.linesWith("Bot for place 2").empty());
}

// A member who starts a search of its own races without the party (the leader is not taken
// along) and finds the party again back in the menu.
TEST(PartyRace, AMemberSearchingAloneLeavesThePartyRoomForTheRaceOnly) {
    PartyFixture p;
    p.gather();
    const std::string partyRoom = p.annie.net->currentRoom()->name;
    ASSERT_TRUE(raceFromTheMenu(p.s, p.bobby, {&p.bobby}));
    EXPECT_NE(p.bobby.net->currentRoom()->name, partyRoom);
    EXPECT_TRUE(p.bobby.saw("Racing without the party"));
    EXPECT_EQ(p.annie.net->currentRoom()->name, partyRoom);
    EXPECT_FALSE(p.annie.saw("race search started")) << "a member's start is not passed on";
    p.bobby.net->leaveRoom();
    p.bobby.net->disconnect();
    p.s.cluster.run(0.5);
    p.bobby.world->scenes().load("Menu");
    EXPECT_TRUE(p.s.inParty(p.bobby, 3));
    EXPECT_EQ(p.bobby.net->currentRoom()->name, partyRoom);
}

// Back from a race with a leader who is not coming back: leaving the party ends the wait for
// the leader, and the player stays out of any party room when the leader turns up later.
TEST(PartyRace, LeavingWhileWaitingForTheLeaderEndsTheWait) {
    PartyFixture p;
    p.gather();
    for (auto* c : {&p.annie, &p.bobby}) c->net->leaveRoom();
    p.s.cluster.run(0.3);
    SocialCluster::popUps(p.bobby).FollowLeader();  // as the menu does back from the race
    p.s.cluster.run(1.0);
    EXPECT_FALSE(p.bobby.inRoom()) << "the leader is in no room yet";
    SocialCluster::party(p.bobby).LeaveParty();
    SocialCluster::party(p.annie).CreateRoom({});
    p.s.cluster.run(2.0);
    EXPECT_TRUE(p.annie.inRoom());
    EXPECT_FALSE(p.bobby.inRoom()) << "a player who left follows nobody";
    EXPECT_FALSE(SocialCluster::player(p.bobby).isInParty);
}

// Back from a race a member may look for its leader while the leader is still in the closed
// race room: the refused join asks where the leader is again, and finds the new party room.
TEST(PartyRace, AFollowerRefusedByTheLeadersOldRoomFindsItsNewOne) {
    PartyFixture p;
    p.gather();
    for (auto* c : {&p.annie, &p.bobby, &p.cyrus}) c->net->leaveRoom();
    p.s.cluster.run(0.3);
    net::RoomOptions closed;
    closed.maxPlayers = 3;
    closed.isOpen = false;
    p.annie.net->createRoom("race-over", closed);
    ASSERT_TRUE(p.s.cluster.runUntil([&] { return p.annie.inRoom(); }, 3));
    SocialCluster::popUps(p.bobby).FollowLeader();
    ASSERT_TRUE(p.s.cluster.runUntil([&] { return p.bobby.saw("Failed to join room: race-over"); }, 3));
    p.annie.net->leaveRoom();
    p.s.cluster.run(0.3);
    SocialCluster::party(p.annie).CreateRoom({"Bobby1"});
    ASSERT_TRUE(p.s.inParty(p.bobby, 2));
    EXPECT_EQ(p.bobby.net->currentRoom()->name, p.annie.net->currentRoom()->name);
}

}  // namespace
}  // namespace dv::testing
