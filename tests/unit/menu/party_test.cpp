// The party's race search over the relay: the leader's start and any member's cancel reach the
// other members' menus; a member's own start, and anything outside a party, stays at home.
#include <gtest/gtest.h>

#include "game/containers/player_container.h"
#include "game/menu/main_scene_ui.h"
#include "unit/match/match_fixture.h"

namespace dv::testing {
namespace {

// Two clients in one relay room named after the leader, both in the Menu scene. The constructor
// returns only when both are inside, so a test can press buttons at once.
struct Party {
    Party() {
        for (auto* c : {&leader, &member}) c->net->connectUsingSettings();
        EXPECT_TRUE(cluster.runUntil(
            [&] { return leader.net->isConnectedAndReady() && member.net->isConnectedAndReady(); }, 5));
        // The leader must be in first, because the member's joinRoom does not create a missing
        // room.
        leader.net->joinOrCreateRoom("party-Leader");
        EXPECT_TRUE(cluster.runUntil([&] { return leader.inRoom(); }, 5));
        member.net->joinRoom("party-Leader");
        EXPECT_TRUE(cluster.runUntil([&] { return member.inRoom(); }, 5));
    }
    static MainSceneUI& menu(MatchClient& c) { return *c.world->findComponent<MainSceneUI>(); }
    // Sets the party state by hand on one client's own player. Nothing here sends it to the other,
    // so each test sets both sides it needs.
    static void flags(MatchClient& c, bool inParty, bool isLeader) {
        auto* p = PlayerContainer::Shared(*c.world);
        p->isInParty = inParty;
        p->isPartyLeader = isLeader;
    }
    // Whether the other's search follows within a second.
    bool follows(MatchClient& other, bool searching) {
        return cluster.runUntil([&] { return menu(other).isStartedLooking == searching; }, 1.0);
    }
    // The cluster stays declared above the two references: members are initialised in declaration
    // order, and both come from its add().
    MatchCluster cluster;
    MatchClient& leader = cluster.add({.nickname = "Leader"}, "Menu");
    MatchClient& member = cluster.add({.nickname = "Member"}, "Menu");
};

TEST(MainMenuParty, TheLeadersStartAndAMembersCancelReachTheOtherMenus) {
    Party p;
    Party::flags(p.leader, true, true);
    Party::flags(p.member, true, false);
    Party::menu(p.leader).ButtonPressed("play");
    ASSERT_TRUE(p.follows(p.member, true));
    EXPECT_EQ(Party::menu(p.member).currentPage, "play");
    // The same button that starts a search cancels a running one, so this press works only after
    // the member has followed the leader's start.
    Party::menu(p.member).ButtonPressed("play");  // a member's cancel stops everyone's search
    EXPECT_TRUE(p.follows(p.leader, false));
    EXPECT_EQ(Party::menu(p.leader).currentPage, "main");
}

TEST(MainMenuParty, AMembersStartAndAStartOutsideAPartyStayAtHome) {
    struct Case {
        const char* what;
        bool inParty, isLeader;
    };
    const Case cases[] = {{"a member who is not the leader", true, false},
                          {"no party", false, false},
                          {"a leader flag without a party", false, true}};
    // Each case gets a new party, so a search left running by one cannot count for the next.
    for (const auto& k : cases) {
        Party p;
        Party::flags(p.leader, k.inParty, k.isLeader);
        Party::menu(p.leader).ButtonPressed("play");
        EXPECT_TRUE(Party::menu(p.leader).isStartedLooking) << k.what;
        // Proving that nothing arrives takes the full simulated second, since follows() returns
        // early only when the state does change.
        EXPECT_FALSE(p.follows(p.member, true)) << k.what;
    }
}

}  // namespace
}  // namespace dv::testing
