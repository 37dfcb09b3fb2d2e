// Journey 2: three humans search at once and race in one room without bots; every client shows
// the same podium, in the order the places were announced through the server, and each profile
// is stored with its own place's bonus.
#include <set>

#include "integration/journeys/journey.h"

namespace dv::testing {
namespace {

TEST_F(Journey, ThreeHumansRaceInOneRoomSeeOnePodiumAndEachKeepsItsOwnPlace) {
    ASSERT_TRUE(startServer());
    auto all = threeInOneRoom(31);
    ASSERT_EQ(all.size(), 3u);
    auto& first = *all[0];
    auto& second = *all[1];
    auto& third = *all[2];
    for (auto* c : all) ASSERT_EQ(c->wait(300s), 0);

    std::set<std::string> nicknames;
    for (auto* c : all) {
        EXPECT_TRUE(c->logged("match: Match starting (3 in the room)"));
        EXPECT_FALSE(c->logged("Bot spawned"));
        auto names = c->captures(R"(autopilot: nickname (\S+) accepted)");
        ASSERT_EQ(names.size(), 1u);
        nicknames.insert(names[0]);
    }
    ASSERT_EQ(nicknames.size(), 3u);

    // The podium as each client shows it: the same three, in the same order, places 1, 2, 3.
    const std::string podiumLine = R"(results: (\S+ \(\S+\) takes place \d))";
    auto podium = first.captures(podiumLine);
    ASSERT_EQ(podium.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(podium[i].find("takes place " + std::to_string(i + 1)), std::string::npos);
    EXPECT_EQ(second.captures(podiumLine), podium);
    EXPECT_EQ(third.captures(podiumLine), podium);

    // Each profile holds its own place: the place its client took, its bonus in the score.
    std::set<int> places;
    for (std::size_t i = 0; i < all.size(); ++i) {
        auto races = raceSummaries(*all[i]);
        ASSERT_EQ(races.size(), 1u);
        places.insert(races[0].place);
        auto own = all[i]->captures(R"(autopilot: nickname (\S+) accepted)")[0];
        EXPECT_NE(podium[races[0].place - 1].find(own + " ("), std::string::npos)
            << own << " in " << podium[races[0].place - 1];
        auto expected = progressFromLog(*all[i]);
        auto profile = stored(static_cast<int>(i));
        ASSERT_TRUE(profile);
        EXPECT_EQ(profile->playerExperience, expected.experience) << own;
        EXPECT_EQ(profile->playerRank, expected.rank) << own;
        EXPECT_EQ(profile->inGameMoney, races[0].coins) << own;
        EXPECT_EQ(counter(*profile, "total_wins"), races[0].place == 1 ? 1 : 0) << own;
    }
    EXPECT_EQ(places, (std::set<int>{1, 2, 3}));
}

}  // namespace
}  // namespace dv::testing
