// PlayerSave: the record it sends, when it sends it, and what the answer does to the current
// player. The backend runs the real SavePlayerFacet over the memory store.
#include "game/account/player_save.h"

#include <gtest/gtest.h>

#include "game/containers/player_container.h"
#include "game/containers/preference_keys.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {
namespace {

// Each test gets its own store, world and registered player. The player and save pointers refer to
// components that live in c's world, so they are not freed here and are valid only while c exists.
class PlayerSaveTest : public ::testing::Test {
  protected:
    std::shared_ptr<MemoryStore> store = newStore();
    // Has to stay declared after store: members are initialised in declaration order, and this one
    // is built from it.
    ClientWorld c{store};
    PlayerContainer* player = nullptr;
    PlayerSave* save = nullptr;

    // Registers a profile through the backend and then puts the returned one into PlayerContainer,
    // so the stored record and the local profile start out equal. Without the registration,
    // store->byId would have no record to compare a save with.
    void SetUp() override {
        c.signIn->authenticated = true;
        auto answer = c.backend->call(
            "LoginFacet", "Register",
            Json{{"id", c.signIn->id}, {"nickname", "SaverOne"}, {"gameVer", c.w().app().version}},
            "proof:" + c.signIn->id);
        ASSERT_TRUE(answer.ready() && answer.value().ok);
        player = &c.w().createObject("Player").addComponent<PlayerContainer>();
        player->playerProfile = *contract::gameInfoFromJson(answer.value().result)->playerInfo;
        save = &c.w().createObject("PlayerSave").addComponent<PlayerSave>();
        c.run(1.0 / 60);  // started, so it hears application events
    }
    // A race's worth of progress, changed in place.
    void finishRace() {
        auto& p = player->playerProfile;
        p.playerExperience += 40;
        p.inGameMoney += 25;
        p.playerData["total_wins"] += 1;
        p.playerRank = 2;
        p.seasonalRankings["season_1"] = 3;
        // The flag is set by hand because editing the profile's fields does not set it, and the
        // triggers send nothing while it is clear.
        save->isPlayerChanged = true;
    }
    // Counts requests, not successes: a call made to fail still adds one.
    int saves() { return c.backend->calls("SavePlayerFacet/SavePlayer"); }
};

TEST_F(PlayerSaveTest, GatherPlayerDataTakesEachFieldFromTheProfile) {
    auto& p = player->playerProfile;
    p.playerData = {{"total_wins", 4}, {"total_fainted", 7}, {"total_special", 2}};
    p.playerRank = 5;
    p.playerExperience = 120;
    p.inGameMoney = 330;
    p.playerCurrentSeason = 3;
    p.seasonalRankings = {{"season_2", 9}, {"season_3", 6}};
    auto d = save->GatherPlayerData();
    // The braces read rank, experience, season rank, money, then wins, faints and specials. Season
    // 3 selects the key "season_3", so the season rank is 6 and not the 9 of season_2.
    EXPECT_EQ(contract::toJson(d), contract::toJson(contract::PlayerSaveData{5, 120, 6, 330, {4, 7, 2}}));
    p.seasonalRankings.erase("season_3");  // no entry for the current season
    p.playerData.erase("total_special");
    // An entry missing from either map is sent as 0; the rank does not fall back to the 9 still
    // held for season_2.
    EXPECT_EQ(save->GatherPlayerData().seasonRank, 0);
    EXPECT_EQ(save->GatherPlayerData().playerInfo.totalSpecial, 0);
}

// finishRace is not called here, so the flag is still clear when all four triggers fire. The short
// run at the end gives a delayed request time to show up in the count.
TEST_F(PlayerSaveTest, NothingIsSentWhileThePlayerIsUnchanged) {
    c.w().pause(true);
    c.w().focus(false);
    save->SaveOnCustomizationStart();
    c.w().quit();
    c.run(0.1);
    EXPECT_EQ(saves(), 0);
}

TEST_F(PlayerSaveTest, EachTriggerSendsTheChangesAndAnOkClearsTheFlag) {
    struct Case {
        const char* what;
        std::function<void(engine::World&, PlayerSave&)> trigger;
    };
    const Case cases[] = {
        {"pause", [](engine::World& w, PlayerSave&) { w.pause(true); }},
        {"focus lost", [](engine::World& w, PlayerSave&) { w.focus(false); }},
        {"quit", [](engine::World& w, PlayerSave&) { w.quit(); }},
        {"customization", [](engine::World&, PlayerSave& s) { s.SaveOnCustomizationStart(); }},
    };
    int sent = 0;
    for (const auto& k : cases) {
        // Needed in each round, because the OK of the round before cleared the flag and the next
        // trigger would send nothing.
        finishRace();
        k.trigger(c.w(), *save);
        EXPECT_EQ(saves(), ++sent) << k.what;
        EXPECT_FALSE(save->isPlayerChanged) << k.what;
        auto stored = store->byId(c.signIn->id);
        EXPECT_EQ(stored->playerExperience, player->playerProfile.playerExperience) << k.what;
        // A new profile has no wins and each finishRace adds one, so the stored total equals the
        // number of saves: 3 after the third trigger.
        EXPECT_EQ(stored->playerData.at("total_wins"), sent) << k.what;
    }
    c.w().pause(false);  // coming back and gaining focus send nothing
    c.w().focus(true);
    EXPECT_EQ(saves(), sent);
}

// Mended fault: a failed save started by a pause leaves the flag set, so the next trigger sends
// the progress again.
TEST_F(PlayerSaveTest, AFailedSaveKeepsTheChangesForTheNextTrigger) {
    finishRace();
    // Fails one call only; the save started by the focus loss below goes through.
    c.backend->failNext("SavePlayerFacet/SavePlayer");
    c.w().pause(true);
    EXPECT_EQ(saves(), 1);
    EXPECT_TRUE(save->isPlayerChanged);
    EXPECT_EQ(store->byId(c.signIn->id)->inGameMoney, 0);
    c.w().focus(false);
    EXPECT_EQ(saves(), 2);
    EXPECT_FALSE(save->isPlayerChanged);
    EXPECT_EQ(store->byId(c.signIn->id)->inGameMoney, 25);
    // The flag is clear after the successful save, so this third trigger leaves the count at 2.
    c.w().pause(true);
    EXPECT_EQ(saves(), 2);
}

TEST_F(PlayerSaveTest, ATriggerWhileASaveIsOnItsWaySendsNothingMore) {
    finishRace();
    // With the answer held back, the flag is still set when focus is lost, so only the save under
    // way can stop a second request. Answered at once, the first save would clear the flag and
    // hide that rule.
    c.backend->hold(true);
    c.w().pause(true);
    c.w().focus(false);  // pause and focus loss come together
    EXPECT_EQ(saves(), 1);
    EXPECT_EQ(save->savesUnderWay(), 1);
    c.backend->release();
    c.run(1.0 / 60);
    EXPECT_EQ(save->savesUnderWay(), 0);
    EXPECT_FALSE(save->isPlayerChanged);
}

TEST_F(PlayerSaveTest, TheAnswerReplacesTheWholeProfile) {
    finishRace();
    auto answer = player->playerProfile;
    answer.premiumMoney = 50;  // only the server changes these
    answer.obtainedCharacters["taiga"] = 1;
    answer.nickname = "ServerSide";
    contract::PlayerData data{contract::SavePlayerResponse::Ok, answer};
    c.backend->answerNext("SavePlayerFacet/SavePlayer", contract::toJson(data));
    player->playerProfile.usedPlayerCard = 4;  // changed locally after the save started
    save->SavePlayer();
    // Comparing the full JSON covers fields in both directions: the server's premium money,
    // character and nickname arrive, and the local usedPlayerCard of 4 gives way to the answer's
    // value.
    EXPECT_EQ(contract::toJson(player->playerProfile), contract::toJson(answer));
}

TEST_F(PlayerSaveTest, AnAnswerOtherThanOkOrUnreadableChangesNothing) {
    // Two answers parse but carry a response other than Ok; the last has a response and no
    // profile, which makes it the unreadable one.
    const Json answers[] = {
        contract::toJson(contract::PlayerData{contract::SavePlayerResponse::Error, {}}),
        contract::toJson(contract::PlayerData{contract::SavePlayerResponse::WrongSeason, {}}),
        Json{{"response", 0}},
    };
    for (const auto& a : answers) {
        finishRace();
        // Taken after finishRace, so the comparison shows that the new progress survives the
        // refused answer.
        auto before = contract::toJson(player->playerProfile);
        c.backend->answerNext("SavePlayerFacet/SavePlayer", a);
        save->SaveOnCustomizationStart();
        EXPECT_EQ(contract::toJson(player->playerProfile), before) << a.dump();
        EXPECT_TRUE(save->isPlayerChanged) << a.dump();
    }
}

// Mended fault: the customization page's save answered after the next race had finished; its
// older copy replaced the player and cleared the flag, so that race was never sent.
TEST_F(PlayerSaveTest, AnAnswerToAnOlderRequestKeepsTheNewerProgressAndTheFlag) {
    finishRace();
    c.backend->hold(true);
    save->SaveOnCustomizationStart();
    finishRace();  // the next race finishes while the first save is on its way
    c.backend->hold(false);
    c.backend->release();
    c.run(1.0 / 60);
    EXPECT_EQ(player->playerProfile.playerExperience, 80);
    EXPECT_EQ(player->playerProfile.inGameMoney, 50);
    EXPECT_EQ(player->playerProfile.playerData.at("total_wins"), 2);
    EXPECT_TRUE(save->isPlayerChanged);
    EXPECT_EQ(store->byId(c.signIn->id)->playerExperience, 40) << "the first request's progress";
    c.w().focus(false);  // the next trigger sends the second race too
    EXPECT_EQ(store->byId(c.signIn->id)->playerExperience, 80);
    EXPECT_EQ(store->byId(c.signIn->id)->inGameMoney, 50);
    EXPECT_FALSE(save->isPlayerChanged);
}

// Mended fault: a quit right after a failed save lost the race; the progress now waits in the
// preferences for the next start of the same player, and only that player.
TEST_F(PlayerSaveTest, ProgressUnsentAtQuitIsSentByTheNextStartOfThatPlayer) {
    struct Case {
        const char* what;
        bool failBefore;        // a save failed before the quit
        std::string playerId;   // who the next start logs in ("" = the same player)
        int storedExperience;   // what the server holds after ResumeUnsent
    };
    const Case cases[] = {
        {"failed save, then quit", true, "", 40},
        {"quit with no save answered", false, "", 40},
        {"another player starts next", true, "dv-device-other", 0},
    };
    for (const auto& k : cases) {
        auto store2 = newStore();
        ClientWorld run1(store2);
        run1.signIn->authenticated = true;
        auto reg = run1.backend->call("LoginFacet", "Register",
                                      Json{{"id", run1.signIn->id}, {"nickname", "SaverTwo"}, {"gameVer", run1.w().app().version}},
                                      "proof:" + run1.signIn->id);
        auto serverCopy = *contract::gameInfoFromJson(reg.value().result)->playerInfo;
        auto& p1 = run1.w().createObject("Player").addComponent<PlayerContainer>();
        p1.playerProfile = serverCopy;
        auto& s1 = run1.w().createObject("PlayerSave").addComponent<PlayerSave>();
        run1.run(1.0 / 60);
        p1.playerProfile.playerExperience += 40;
        s1.isPlayerChanged = true;
        if (k.failBefore) {
            run1.backend->failNext("SavePlayerFacet/SavePlayer");
            s1.SaveOnCustomizationStart();
        }
        run1.backend->failNext("SavePlayerFacet/SavePlayer");  // the quit's save never lands
        run1.w().quit();
        ASSERT_EQ(store2->byId(run1.signIn->id)->playerExperience, 0) << k.what;

        // The next start: the same preferences, the server's copy as the login leaves it.
        auto& p2 = run1.w().createObject("Player2").addComponent<PlayerContainer>();
        run1.w().shared<PlayerContainer>() = &p2;
        p2.playerProfile = serverCopy;
        if (!k.playerId.empty()) p2.playerProfile.id = k.playerId;
        s1.isPlayerChanged = false;
        s1.ResumeUnsent();
        EXPECT_EQ(store2->byId(run1.signIn->id)->playerExperience, k.storedExperience) << k.what;
        EXPECT_EQ(PrefKeys::text(run1.w().prefs(), PrefKeys::unsentSave), "") << k.what << ": kept no longer";
        s1.ResumeUnsent();
        EXPECT_EQ(run1.backend->calls("SavePlayerFacet/SavePlayer"), (k.failBefore ? 2 : 1) + (k.storedExperience ? 1 : 0))
            << k.what << ": sent once";
    }
}

// Mended fault: a backend that restarted has forgotten the session, and every later call failed.
// The save's progress goes on file, the login runs again, and the progress follows it.
TEST_F(PlayerSaveTest, ASaveTheBackendNoLongerKnowsTheSenderOfLogsInAgainAndKeepsTheProgress) {
    c.w().scenes().load("Menu");
    c.run(1.0 / 60);
    finishRace();
    c.backend->sessionPlayer.reset();  // the backend's memory of the session is gone
    std::vector<std::string> scenes;
    c.w().scenes().onActivated([&](const std::string& name) { scenes.push_back(name); });
    save->SaveOnCustomizationStart();
    EXPECT_FALSE(PrefKeys::text(c.w().prefs(), PrefKeys::unsentSave).empty()) << "on file at once";
    ASSERT_TRUE(c.runUntil([&] { return !scenes.empty() && scenes.back() == "Menu"; }, 30));
    EXPECT_EQ(scenes.front(), "OpeningScene");
    EXPECT_EQ(store->byId(c.signIn->id)->playerExperience, 40) << "sent again once logged in";
    EXPECT_EQ(store->byId(c.signIn->id)->inGameMoney, 25);
    EXPECT_FALSE(save->isPlayerChanged);
    EXPECT_EQ(PrefKeys::text(c.w().prefs(), PrefKeys::unsentSave), "");
}

TEST_F(PlayerSaveTest, TwoSavesUnderWayLandInTheOrderTheyAnswer) {
    finishRace();
    c.backend->hold(true);
    save->SavePlayer();
    player->playerProfile.inGameMoney += 5;
    // A direct SavePlayer goes out although one is under way, unlike the triggers. The first
    // answer carries 25 and the second 25 + 5 = 30; as each replaces the whole profile, landing in
    // the wrong order would leave the player with 25.
    save->SavePlayer();
    c.backend->release();
    c.run(1.0 / 60);
    EXPECT_EQ(player->playerProfile.inGameMoney, 30);
    EXPECT_EQ(store->byId(c.signIn->id)->inGameMoney, 30);
}

}  // namespace
}  // namespace dv::testing
