// Journey 1: a new player alone - signs up, is told the suggested name is taken (the device's
// name, which its new profile holds already), chooses
// another, plays the tutorial to the end, lands in the menu, searches, races two bots and the
// boss, finishes and returns to the menu; the server then holds that race's progress.
#include "integration/journeys/journey.h"

namespace dv::testing {
namespace {

TEST_F(Journey, ANewPlayerSignsUpPlaysTheTutorialAndARaceAndTheServerKeepsItsProgress) {
    ASSERT_TRUE(startServer());
    auto& newcomer = startClient(1, 4242, {"--until", "races-done", "--races", "1", "--bot-countdown", "3"});
    ASSERT_EQ(newcomer.wait(300s), 0);
    // The suggested name is the device's, which the new profile already holds: it is refused.
    const std::vector<std::string> inOrder = {
        "autopilot: nickname panel open; confirming the suggested name Runner14242",
        "login: Nickname is taken",
        "autopilot: the suggested name is refused as taken",
        "autopilot: typing the nickname",
        "login: Nickname chosen",
        "client: event Tutorial",
        "client: event tutorial-end",
        "client: event Menu",
        "menu: race search started",
        "match: No more players came: starting with bots",
        "Bot spawned in place 2",
        "Bot spawned in place 3",
        "client: event race-start",
        "boss: The boss enters the course",
        "client: event finish",
        "client: event results",
        "autopilot: pressing MenuButton to go back to the menu",
        "client: event Menu",
        "save: Player saved",
        "client: event races-done",
    };
    std::string log = newcomer.log();
    std::size_t at = 0;
    for (const auto& step : inOrder) {
        auto found = log.find(step, at);
        ASSERT_NE(found, std::string::npos) << "missing, or out of order: " << step;
        at = found + step.size();
    }
    auto chosen = newcomer.captures(R"(autopilot: nickname (\S+) accepted)");
    ASSERT_EQ(chosen.size(), 1u);
    EXPECT_NE(chosen[0], "Runner14242");

    auto races = raceSummaries(newcomer);
    ASSERT_EQ(races.size(), 1u);
    auto expected = progressFromLog(newcomer);
    auto profile = stored(1);
    ASSERT_TRUE(profile);
    EXPECT_EQ(profile->nickname, chosen[0]);
    EXPECT_EQ(profile->playerExperience, expected.experience);
    EXPECT_EQ(profile->playerRank, expected.rank);
    EXPECT_EQ(profile->inGameMoney, races[0].coins);
    EXPECT_EQ(counter(*profile, "total_wins"), races[0].place == 1 ? 1 : 0);
    for (const char* key : {"total_wins", "total_fainted", "total_special"})
        EXPECT_TRUE(profile->playerData.count(key)) << key << " is stored";
}

}  // namespace
}  // namespace dv::testing
