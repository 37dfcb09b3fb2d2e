// ChatManager's direct messages: which ones open a pop-up, through the real chat core.
#include <gtest/gtest.h>

#include "unit/social/social_fixture.h"

namespace dv::testing {
namespace {

// Checks when a direct message opens a friend request or party invitation pop-up, and for whom.
// The first test hands messages straight to ChatManager's handler, so each case depends on sender,
// content and channel alone. The other two send through the simulated chat service and step the
// cluster until the message has had time to arrive. Pop-up state is read back through
// SocialCluster's static helpers.
TEST(ChatManagerMessages, OnlyTheTwoExactContentsFromSomeoneElseOpenAPopUp) {
    struct Case {
        const char* what;
        const char* sender;
        const char* content;
        const char* channel;  // the local user's side first
        bool request, invite;
    };
    const Case cases[] = {
        {"a friend request", "Bobby1", "friend-request", "Annie1:Bobby1", true, false},
        {"a party invitation", "Bobby1", "party-invite", "Annie1:Bobby1", false, true},
        {"letter case changed", "Bobby1", "Friend-Request", "Annie1:Bobby1", false, false},
        {"another text", "Bobby1", "party-invite please", "Annie1:Bobby1", false, false},
        {"empty", "Bobby1", "", "Annie1:Bobby1", false, false},
        {"our own copy", "Annie1", "party-invite", "Annie1:Bobby1", false, false},
        // Nicknames are unique as written: another case is another player, and its request counts.
        {"another player, our name in other case", "ANNIE1", "friend-request", "Annie1:ANNIE1", true, false},
    };
    for (const auto& k : cases) {
        // A new cluster for each case, so a pop-up opened by an earlier case cannot satisfy or
        // spoil this one.
        SocialCluster s;
        auto& annie = s.cluster.add({.nickname = "Annie1"}, "Menu");
        s.cluster.run(0.1);
        auto* chat = annie.world->findComponent<ChatManager>();
        ASSERT_NE(chat, nullptr);
        chat->onPrivateMessage(k.sender, k.content, k.channel);
        EXPECT_EQ(SocialCluster::requestShown(annie), k.request) << k.what;
        EXPECT_EQ(SocialCluster::inviteShown(annie), k.invite) << k.what;
        // The sender's name is compared just for cases that should open the pop-up; in the others
        // there is no sender to show.
        if (k.request) {
            EXPECT_EQ(SocialCluster::requestSender(annie), k.sender) << k.what;
        }
        if (k.invite) {
            EXPECT_EQ(SocialCluster::inviteSender(annie), k.sender) << k.what;
        }
    }
}

TEST(ChatManagerMessages, TheSendersCopyShowsNothingAndTwoInvitationsShowTheSecondSender) {
    SocialCluster s;
    auto& annie = s.add("Annie1");
    auto& bobby = s.add("Bobby1");
    auto& cyrus = s.add("Cyrus1");
    ASSERT_TRUE(ChatManager::SendDirectMessage(*annie.world, "Cyrus1", "party-invite"));
    ASSERT_TRUE(s.cluster.runUntil([&] { return SocialCluster::inviteShown(cyrus); }, 2));
    EXPECT_EQ(SocialCluster::inviteSender(cyrus), "Annie1");
    EXPECT_TRUE(cyrus.saw("Annie1 has sent Cyrus1 a party invitation!"));
    ChatManager::SendDirectMessage(*bobby.world, "Cyrus1", "party-invite");
    // Waits for the name and not for the pop-up, which is still open from Annie's invitation and
    // would end the wait at once.
    ASSERT_TRUE(s.cluster.runUntil([&] { return SocialCluster::inviteSender(cyrus) == "Bobby1"; }, 2));
    // Gives late copies time to arrive, since the two checks below would pass trivially if made
    // too early.
    s.cluster.run(0.3);
    EXPECT_FALSE(SocialCluster::inviteShown(annie)) << "the copy of our own invitation";
    EXPECT_FALSE(SocialCluster::inviteShown(bobby));
}

// A client that claims another player's nickname without that player's ticket is refused at the
// chat's door: its invitation never reaches anyone.
TEST(ChatManagerMessages, AnImpostorsInvitationReachesNobody) {
    SocialCluster s;
    auto& bobby = s.add("Bobby1");
    // Declared before the client that is given a reference to it, so it is destroyed after that
    // client.
    services::chat::ChatListener quiet;
    services::chat::ChatClient impostor(quiet, [&] { return s.cluster.sim.openClient(); });
    impostor.setAuthUserId("Annie1");
    // The ticket was issued for Evil01 while the client claims to be Annie1; this mismatch is what
    // gets the connection refused.
    impostor.setTicket(s.chat.ticketFor("Evil01", "Evil01"));
    impostor.connect(s.chat.address());
    // The cluster does not drive this hand-made client, so it needs its own service call beside
    // each step to make progress.
    for (int i = 0; i < 30; ++i) {
        s.cluster.step();
        impostor.service();
    }
    EXPECT_FALSE(impostor.canChat());
    // Sent although canChat is false, to show that nothing gets through. The second loop gives a
    // message time to reach Bobby before the checks.
    impostor.sendPrivateMessage("Bobby1", "party-invite");
    for (int i = 0; i < 30; ++i) {
        s.cluster.step();
        impostor.service();
    }
    EXPECT_FALSE(SocialCluster::inviteShown(bobby));
    EXPECT_FALSE(bobby.saw("a party invitation"));
}

}  // namespace
}  // namespace dv::testing
