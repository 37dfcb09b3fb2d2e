// The friends page: rows from a lookup, the invite buttons' party rule, the counters, the
// add-friend rule, and the lookups kept apart.
#include <gtest/gtest.h>

#include "engine/ui/input_field.h"
#include "unit/social/social_fixture.h"

namespace dv::testing {
namespace {

// A missing button counts as not shown, so rows without one can be compared in the same way.
bool shown(const engine::Ref<engine::Button>& b) {
    return b && b->gameObject().activeSelf();
}

TEST(FriendList, OnlineFirstThenOfflineEachSortedWithTheCounter) {
    SocialCluster s;
    auto& annie = s.add("Annie1");
    s.add("Zelda1");
    // Only Zelda1 has a client, so the lookup finds the other two offline. The ids are given out
    // of order on purpose: Bertie, Zelda1, Albert must become Zelda1, Albert, Bertie.
    s.showFriends(annie, {"Bertie", "Zelda1", "Albert"});
    auto& c = SocialCluster::rows(annie);
    ASSERT_EQ(c.uiUsernameTexts.size(), 3u);
    struct Row {
        const char* name;
        // Refers to the text held by the container, so the test follows the wording in use there
        // instead of repeating it.
        const std::string& status;
        engine::Color color;
        bool invite;
    };
    const Row expected[] = {
        {"Zelda1", c.statuses.online, c.colors.green, true},
        {"Albert", c.statuses.offline, c.colors.white, false},
        {"Bertie", c.statuses.offline, c.colors.white, false},
    };
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(c.uiUsernameTexts[i]->text, expected[i].name) << "row " << i;
        EXPECT_EQ(c.uiStatusTexts[i]->text, expected[i].status) << "row " << i;
        EXPECT_EQ(c.uiStatusTexts[i]->color, expected[i].color) << "row " << i;
        EXPECT_EQ(shown(c.uiInviteButtons[i]), expected[i].invite) << "row " << i;
    }
    // One friend online out of three listed.
    EXPECT_EQ(c.friendCounterText->text, "(1/3)");
    EXPECT_EQ(c.partySlotCounterText->text, "(0/2)") << "not in a room: unchanged";
}

// Refreshes ask again and redraw from each answer: the rows never go blank, no id repeats, and
// a lookup another listener asked for (the party's, of one leader) is not the list's.
TEST(FriendList, RefreshesRedrawFromTheirAnswersAndIgnoreOtherLookups) {
    SocialCluster s;
    auto& annie = s.add("Annie1");
    auto& zelda = s.add("Zelda1");
    s.showFriends(annie, {"Zelda1", "Albert"});
    auto& list = SocialCluster::friends(annie);
    auto& c = SocialCluster::rows(annie);
    list.updateFrequency = 5;
    for (int frame = 0; frame < 100; ++frame) {
        // The checks run after each step and not once at the end, because a row that goes blank
        // for a single frame would otherwise be missed.
        s.cluster.step();
        ASSERT_EQ(c.uiUsernameTexts[0]->text, "Zelda1") << "frame " << frame;
        ASSERT_EQ(c.uiUsernameTexts[1]->text, "Albert") << "frame " << frame;
        // One friend online plus one offline. A larger sum would mean that an answer was added to
        // the previous one instead of replacing it.
        ASSERT_EQ(list.onlineFriends.size() + list.offlineFriends.size(), 2u) << "frame " << frame;
    }
    annie.net->findFriends({"Albert"});  // like the party's lookup of a leader
    s.cluster.run(0.2);
    // Had the list taken the answer about Albert alone as its own, Zelda1 would be missing here.
    EXPECT_EQ(list.onlineFriends, std::vector<std::string>{"Zelda1"});
    EXPECT_EQ(list.offlineFriends, std::vector<std::string>{"Albert"});
    zelda.net->disconnect();
    // Row 1 reads offline even before the disconnect, when it is Albert's. The name in row 0 is
    // what shows the redraw: with both offline, Albert sorts ahead of Zelda1.
    ASSERT_TRUE(s.cluster.runUntil([&] { return c.uiStatusTexts[1]->text == c.statuses.offline &&
                                                c.uiUsernameTexts[0]->text == "Albert"; }, 3));
    EXPECT_EQ(c.friendCounterText->text, "(0/2)");
}

TEST(FriendList, OnlyALeaderOrAPlayerOutsideAPartySeesInviteButtons) {
    struct Case {
        const char* who;
        bool inParty, isLeader, invites;
    };
    const Case cases[] = {
        {"no party", false, false, true},
        {"the leader", true, true, true},
        {"a member", true, false, false},
    };
    SocialCluster s;
    auto& annie = s.add("Annie1");
    s.add("Zelda1");
    s.add("Yusuf1");
    // Both friends are online, since an offline row shows no invite button whatever the party
    // state is.
    s.showFriends(annie, {"Zelda1", "Yusuf1"});
    auto& c = SocialCluster::rows(annie);
    for (const auto& k : cases) {
        // The two flags are set by hand and no room is joined, so the button rule is tested apart
        // from the party's networking.
        SocialCluster::player(annie).isInParty = k.inParty;
        SocialCluster::player(annie).isPartyLeader = k.isLeader;
        SocialCluster::friends(annie).UpdateInviteButtonStatuses();
        for (size_t row = 0; row < 2; ++row) {
            EXPECT_EQ(shown(c.uiInviteButtons[row]), k.invites) << k.who << ", row " << row;
            if (k.invites) {
                // Earlier updates have already gone over the same buttons. A second handler would
                // send two invitations for one press.
                EXPECT_EQ(c.uiInviteButtons[row]->onClick.size(), 1u) << k.who << ": one handler";
            }
        }
    }
}

// The lengths stand on both sides of each limit: 5 and 26 are refused, 6 and 25 accepted. "Annie1"
// has six characters, so length cannot be what refuses it.
TEST(FriendList, TheAddButtonTakesSixToTwentyFiveCharactersOtherThanOurOwnNickname) {
    struct Case {
        std::string typed;
        bool on;
    };
    const Case cases[] = {
        {"Abcde", false},
        {"Abcdef", true},
        {std::string(25, 'x'), true},
        {std::string(26, 'x'), false},
        {"\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", true},  // six characters, twelve bytes
        {"Annie1", false},                                          // our own nickname
    };
    SocialCluster s;
    auto& annie = s.add("Annie1");
    auto* field = annie.world->find("AddFriendInputField")->getComponent<engine::InputField>();
    auto& button = *SocialCluster::rows(annie).addFriendButton;
    for (const auto& k : cases) {
        field->setText(k.typed);
        // The button follows the field on the next frame and not inside setText, so one step is
        // needed before it is read.
        s.cluster.step();
        EXPECT_EQ(button.interactable, k.on) << k.typed;
        // The typed text must come back unchanged for refused entries too, so the cleaning does
        // not depend on the length rule.
        EXPECT_EQ(SocialCluster::friends(annie).typedFriendNickname(), k.typed) << "without the U+200B";
    }
}

TEST(FriendList, AFriendRequestGoesToTheTypedNicknameWithoutTheFieldsMark) {
    SocialCluster s;
    auto& annie = s.add("Annie1");
    auto& bobby = s.add("Bobby1");
    annie.world->find("AddFriendInputField")->getComponent<engine::InputField>()->setText("Bobby1");
    SocialCluster::friends(annie).SendFriendRequest();
    // The request is addressed by nickname, so a mark left in the text would name somebody else
    // and this wait would run out.
    ASSERT_TRUE(s.cluster.runUntil([&] { return SocialCluster::requestShown(bobby); }, 2));
    EXPECT_EQ(SocialCluster::requestSender(bobby), "Annie1");
}

}  // namespace
}  // namespace dv::testing
