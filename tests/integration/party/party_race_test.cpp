// A party with real programs: dashvale-server (backend, relay, chat on loopback) and three
// headless dashvale clients on the autopilot, each pressing the menu's real buttons. A befriends
// B and C, invites both, they accept, A starts the search: the three race in one room of their
// own and come back to the menu still in the party.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "integration/party/party_client.h"

using namespace std::chrono_literals;

namespace {

struct TempDir : dv::testing::ScratchDir {
    TempDir() : ScratchDir("dv-party") {}
};

using dv::testing::PartyClient;
using dv::testing::tails;
using dv::testing::waitUntil;

}  // namespace

TEST(PartyRace, FriendsInvitedIntoAPartyRaceInOneRoomAndComeBackStillInTheParty) {
    TempDir dir;
    auto server = dv::testing::ServerProcess::startSuite(dir.path);
    ASSERT_TRUE(server);
    // B and C wait in the menu for A's friend request and invitation.
    const std::vector<std::string> guest = {"--errand", "accept-friend", "--errand", "accept-invite"};
    PartyClient b(dir.path, server->port(), "B", 2, guest);
    PartyClient c(dir.path, server->port(), "C", 3, guest);
    ASSERT_TRUE(waitUntil(
        [&] { return b.logged("chat: Connected to chat") && c.logged("chat: Connected to chat"); }, 60s))
        << tails({&b, &c});
    const std::string bNick = b.nickname(), cNick = c.nickname();
    ASSERT_FALSE(bNick.empty());
    ASSERT_FALSE(cNick.empty());

    // A's bot countdown outlasts any wait: a free place would show as a bot.
    PartyClient a(
        dir.path, server->port(), "A", 1,
        {"--bot-countdown", "600", "--errand", "add-friend:" + bNick, "--errand", "add-friend:" + cNick,
         "--errand", "invite:" + bNick, "--errand", "invite:" + cNick, "--errand", "wait-party:3"});
    const std::vector<PartyClient*> all = {&a, &b, &c};
    for (auto* p : all)
        EXPECT_EQ(p->wait(240s), 0) << p->name() << " did not end with the party whole\n" << tails(all);
    if (::testing::Test::HasFailure()) return;
    const std::string aNick = a.nickname();

    // A befriended both and led the party; each of B and C followed A's invitation.
    EXPECT_TRUE(b.logged(aNick + " has sent " + bNick + " a friend request!")) << b.tail();
    EXPECT_TRUE(c.logged(aNick + " has sent " + cNick + " a party invitation!")) << c.tail();
    EXPECT_TRUE(a.logged("autopilot: pressing play in the menu"));
    EXPECT_FALSE(b.logged("autopilot: pressing play in the menu")) << "a member follows its leader's search";
    EXPECT_FALSE(c.logged("autopilot: pressing play in the menu")) << "a member follows its leader's search";

    // One race room, named by A, made by A, joined by all three; three humans and no bot.
    auto room = a.captures(R"(party: The party races in room (\S+) \(made here\))");
    ASSERT_EQ(room.size(), 1u) << a.tail();
    std::set<std::string> raced;
    for (auto* p : all) {
        EXPECT_EQ(p->captures(R"(party: In the party's race room (\S+))"), room) << p->tail();
        EXPECT_TRUE(p->logged("match: Joined room")) << p->tail();
        EXPECT_TRUE(p->logged("match: Match starting (3 in the room)")) << p->tail();
        EXPECT_TRUE(p->logged("client: event race-start")) << p->tail();
        EXPECT_FALSE(p->logged("Bot spawned")) << p->tail();
        EXPECT_FALSE(p->logged("Bot for place")) << p->tail();
        EXPECT_TRUE(p->logged("client: event results")) << p->tail();
        // Back in the menu the same three are in one party room, A still its leader.
        auto together = p->captures(R"(party: The party is together again: (.*))");
        ASSERT_EQ(together.size(), 1u) << p->tail();
        raced.insert(together[0]);
    }
    EXPECT_EQ(raced.size(), 1u) << "every client names the same party";
    std::string party = *raced.begin();
    for (const auto& nick : {aNick, bNick, cNick}) EXPECT_NE(party.find(nick), std::string::npos) << party;
}
