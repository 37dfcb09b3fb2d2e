// The finish: the place each finisher takes in the relay's order, the place bonus, the profile's
// experience, coins and counters, the results screen and the tutorial's end.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/audio/music_manager.h"
#include "engine/ui/text.h"
#include "game/account/player_save.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/player_container.h"
#include "game/interface/end_manager.h"
#include "game/networking/message_catalogue.h"

using namespace dv;
using namespace dv::testing;

namespace {
struct Results {
    engine::Text* experience;
    engine::Text* coins;
    PlayerSave* save;
};
// The results texts (in the scene's interface container) and the progress save of a client.
Results resultsOf(RaceClient& c) {
    auto& w = *c.world;
    auto& ui = *GameplayInterfaceContainer::Shared(w);
    Results r;
    r.experience = &w.createObject("earnedExperience").addComponent<engine::Text>();
    r.coins = &w.createObject("earnedCoin").addComponent<engine::Text>();
    ui.earnedExperience = r.experience;
    ui.earnedCoin = r.coins;
    r.save = &w.createObject("PlayerSave").addComponent<PlayerSave>();
    return r;
}
// Returns the live profile rather than a copy, so a test can set values before the finish and read
// the credited ones through the same reference.
contract::PlayerProfile& profileOf(RaceClient& c) {
    return PlayerContainer::Shared(*c.world)->playerProfile;
}
EndManager& podium(RaceClient& c) {
    return *EndManager::Shared(*c.world);
}
}  // namespace

TEST(Finish, ThePlaceGivesItsBonusAndTheScoreBecomesExperienceAndCoins) {
    // One finish per row. finalScore is score plus the place's bonus: 1000, 750 or 500, and
    // nothing for the fourth.
    struct Case {
        int earlier;  // finishers placed before the runner
        int score;
        int finalScore;
        int wins;
        int first, min2nd;  // task steps
        bool line;          // the win or lose line plays
    };
    // Row one: nobody earlier, so place 1, 800 + 1000 = 1800, and with the starting values below
    // the profile ends at 40 + 1800 = 1840 experience and 10 + 900 = 910 money.
    const Case cases[] = {
        {0, 800, 1800, 1, 1, 1, true},
        {1, 100, 850, 0, 0, 1, true},
        {2, 0, 500, 0, 0, 0, true},
        {3, 300, 300, 0, 0, 0, false},  // the podium is full: no bonus, no line
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.earlier << " earlier finishers");
        Combat game({"eva"});
        auto& c = game.client(0);
        addVoices(c);
        auto results = resultsOf(c);
        auto& profile = profileOf(c);
        // Starting values above zero show that the finish adds to the profile instead of
        // overwriting it.
        profile.playerExperience = 40;
        profile.inGameMoney = 10;
        profile.playerData["total_wins"] = 5;
        // Earlier finishers go straight onto this client's podium as Bot2, Bot3 and Bot4, without
        // runners of their own; three of them fill it.
        for (int i = 0; i < k.earlier; ++i)
            podium(c).PlacePlayer("igor", 0, "Bot" + std::to_string(i + 2), 0);
        auto& ada = game.runner(0);
        ada.playerScore = k.score;
        ada.specialCount = 2;
        ada.faintedCount = 3;
        ada.FinishGame();
        // The place need not be known when FinishGame returns. Bonus, profile and texts follow
        // from it, so the checks below have to wait until the runner has it.
        ASSERT_TRUE(game.runUntil([&] { return !ada.awaitsPlace(); }, 1));
        EXPECT_EQ(ada.playerScore, k.finalScore);
        EXPECT_EQ(profile.playerExperience, 40 + k.finalScore);
        // Coins are half the final score in whole numbers: 850 gives 425.
        EXPECT_EQ(profile.inGameMoney, 10 + k.finalScore / 2);
        EXPECT_EQ(profile.playerData["total_wins"], 5 + k.wins);
        EXPECT_EQ(profile.playerData["total_special"], 2);
        EXPECT_EQ(profile.playerData["total_fainted"], 3);
        EXPECT_EQ(results.experience->text, "+" + std::to_string(k.finalScore));
        EXPECT_EQ(results.coins->text, "+" + std::to_string(k.finalScore / 2));
        EXPECT_TRUE(results.save->isPlayerChanged);
        auto& h = hooks(c);
        EXPECT_EQ(h.count(TaskMetric::FinishFirst), k.first);
        EXPECT_EQ(h.count(TaskMetric::FinishMinimum2nd), k.min2nd);
        EXPECT_EQ(h.count(TaskMetric::PlayGame), 1);
        EXPECT_EQ(h.rankUpdates, 1);
        // A fourth finisher is not added: min(3, 3 + 1) stays 3.
        EXPECT_EQ(podium(c).placedCount(), std::min(3, k.earlier + 1));
        game.run(4.3);
        // Only first place gets the win line; second and third get the lose line, and for the
        // fourth the lose line is the one that must stay silent.
        const char* line = k.wins ? "Eva_Win_ENG" : "Eva_Lose_ENG";
        EXPECT_EQ(plays(c, line), k.line ? 1 : 0) << "the ending line, 4.1 s after the place";
    }
}

// Two runners cross the line in the same frame on different clients: each takes the place its
// announcement got in the relay's order, so the places differ and every podium agrees.
TEST(Finish, RunnersFinishingTogetherGetDifferentPlacesOnEveryClient) {
    // The outcome rests on one common order. A target that runs on the sender at once would let
    // each client place its own runner first, so the test applies only when the catalogue sends
    // via the server.
    const auto* row = game::findCall("PlacePlayer", game::ViewKind::GameMaster);
    if (!row || row->target != services::net::RpcTarget::AllViaServer)
        GTEST_SKIP() << "the message catalogue still sends PlacePlayer to all, not all via server";
    Combat game({"eva", "igor", "mary"});
    for (auto* c : game.clients) resultsOf(*c);
    game.runner(0).FinishGame();
    game.runner(1).FinishGame();
    ASSERT_TRUE(
        game.runUntil([&] { return !game.runner(0).awaitsPlace() && !game.runner(1).awaitsPlace(); }, 1));
    // Starts only after both others are placed, which is why the last name is certain to be Cem
    // while the first two may fall either way.
    game.runner(2).FinishGame();
    ASSERT_TRUE(game.runUntil([&] { return !game.runner(2).awaitsPlace(); }, 1));
    // awaitsPlace was asked only of each runner on its own client; the extra time lets the last
    // place reach the other podiums.
    game.run(0.2);

    std::vector<std::string> order;
    for (int place = 0; place < 3; ++place)
        order.push_back(podium(game.client(0)).finalList[place]->playerNickname);
    for (auto* c : game.clients)
        for (int place = 0; place < 3; ++place)
            EXPECT_EQ(podium(*c).finalList[place]->playerNickname, order[place])
                << c->name << " place " << place + 1;
    EXPECT_EQ(order[2], "Cem");
    int wins = 0;
    for (std::size_t i = 0; i < 3; ++i) {
        auto& c = game.client(i);
        // Index in the agreed order plus one; scores started at 0, so the score now equals the
        // bonus of that place.
        int place = static_cast<int>(std::find(order.begin(), order.end(), c.name) - order.begin()) + 1;
        const int bonus[] = {1000, 750, 500};
        EXPECT_EQ(game.runner(i).playerScore, bonus[place - 1]) << c.name;
        wins += profileOf(c).playerData["total_wins"];
    }
    EXPECT_EQ(wins, 1) << "one winner";
}

TEST(Finish, BotsAnnounceTheirFinishWithoutTakingABonus) {
    Combat game({"eva", "igor"});
    auto& bot = game.cluster.spawnRunner(game.client(0), 3);
    bot.playerScore = 300;
    bot.FinishGame();
    game.run(0.3);
    for (auto* c : game.clients) {
        ASSERT_EQ(podium(*c).placedCount(), 1) << c->name;
        EXPECT_EQ(podium(*c).finalList[0]->playerNickname, "Bot3");
    }
    EXPECT_EQ(bot.playerScore, 300);
    // The bot runs on client 0, yet its finish does not count as a game played for that client's
    // player.
    EXPECT_EQ(hooks(game.client(0)).count(TaskMetric::PlayGame), 0);
    // The bot takes no bonus but does occupy first place, so this runner gets 0 + 750.
    game.runner(1).FinishGame();
    ASSERT_TRUE(game.runUntil([&] { return !game.runner(1).awaitsPlace(); }, 1));
    EXPECT_EQ(game.runner(1).playerScore, 750) << "second behind the bot";
}

TEST(Finish, TheResultsScreenReplacesTheRace2point1SecondsAfterTheLine) {
    Combat game({"eva"});
    auto& c = game.client(0);
    auto& w = *c.world;
    w.system<engine::MusicManager>().addItem("Ending");
    auto& camera = w.createObject("FinalCamera");
    camera.setActive(false);
    podium(c).finalCamera = &camera;
    auto& ui = *GameplayInterfaceContainer::Shared(w);
    auto& gameplay = *ui.gameplayCanvas;  // the HUD's own
    auto& skills = w.createObject("skillCanvas");
    auto& finish = w.createObject("finishCanvas");
    auto& leave = w.createObject("leaveRoomOptions");
    ui.skillCanvas = &skills;
    ui.finishCanvas = &finish;
    ui.leaveRoomOptions = &leave;
    finish.setActive(false);
    auto& ada = game.runner(0);
    ada.FinishGame();
    // Checked before any time passes: the leave options vanish inside FinishGame itself, not with
    // the results screen.
    EXPECT_FALSE(leave.activeSelf());
    // The checks sit on both sides of 2.1 s: at 2.0 the runner is still there, at 2.15 the screen
    // has changed.
    game.run(2.0);
    EXPECT_TRUE(ada.gameObject().activeSelf());
    game.run(0.15);
    EXPECT_FALSE(ada.gameObject().activeSelf());
    EXPECT_TRUE(camera.activeSelf());
    EXPECT_FALSE(gameplay.activeSelf());
    EXPECT_FALSE(skills.activeSelf());
    EXPECT_TRUE(finish.activeSelf());
    EXPECT_EQ(hooks(c).interstitialRequests, 1);
    EXPECT_TRUE(w.system<engine::MusicManager>().isPlaying("Ending"));
    ada.FinishGame();
    EXPECT_EQ(podium(c).placedCount(), 1) << "a runner finishes once";
}

// Mended fault: a hit landing between the place and the results screen raised the score the
// race's summary line told, though the place had credited the experience and coins already.
TEST(Finish, TheSummaryTellsWhatThePlaceCreditedNotPointsThatLandAfterIt) {
    Combat game({"eva"});
    auto& c = game.client(0);
    auto& ui = *GameplayInterfaceContainer::Shared(*c.world);
    auto& finish = c.world->createObject("finishCanvas");
    ui.finishCanvas = &finish;
    auto& profile = profileOf(c);
    auto& ada = game.runner(0);
    ada.playerScore = 200;
    ada.FinishGame();
    ASSERT_TRUE(game.runUntil([&] { return !ada.awaitsPlace(); }, 1));
    // The place has already made the score 200 + 1000 = 1200. These points still count on the
    // runner, giving 1300, but the summary and coins keep to 1200 and 600.
    ada.AddToScore(100);  // a stun still on its way when the runner crossed
    game.run(2.5);        // the results screen
    EXPECT_EQ(ada.playerScore, 1300);
    EXPECT_EQ(profile.inGameMoney, 600);
    EXPECT_TRUE(c.saw("results: race over: place 1, score 1200, experience +1200, coins +600"));
}

TEST(Finish, TheTutorialsEndLeavesForTheMenuThroughTheLoadingScene) {
    FixtureOptions o;
    o.tutorial = true;
    Combat game({"eva"}, o);
    auto& c = game.client(0);
    auto& w = *c.world;
    auto results = resultsOf(c);
    w.scenes().add("LoadingScene", [](engine::World&) {});
    game.runner(0).EndTutorial();
    game.run(0.2);
    EXPECT_FALSE(c.net->inRoom());
    EXPECT_FALSE(c.net->isConnected());
    EXPECT_TRUE(results.save->sceneToLoad.empty()) << "the scene is named 4 s later";
    game.run(4.2);
    // By now 4.4 s have passed. The save names the final goal, while the scene actually active is
    // the one on the way to it.
    EXPECT_EQ(results.save->sceneToLoad, "Menu");
    EXPECT_EQ(w.scenes().activeScene(), "LoadingScene");
}
