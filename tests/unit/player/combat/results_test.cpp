// The results screen: the podium's nameplates and dog tags, the ending line by language, the
// waiting timer of a new search, and the way out that takes the local runner away for everyone.
#include <gtest/gtest.h>

#include "combat_fixture.h"
#include "engine/ui/text.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/interface/end_manager.h"
#include "game/networking/match_data.h"
#include "game/networking/match_room.h"
#include "game/networking/player_model_assigner.h"

using namespace dv;
using namespace dv::testing;

namespace {
EndManager& podium(RaceClient& c) { return *EndManager::Shared(*c.world); }

// Nameplates and dog tags of client 0's results screen.
void plates(RaceClient& c) {
    auto& end = podium(c);
    for (std::size_t k = 0; k < 3; ++k) {
        end.playerNameplate[k] = &c.world->createObject("PlayerNameplate").addComponent<engine::Text>();
        end.playerDogtag[k] = &c.world->createObject("PlayerDogtag").addComponent<engine::Image>();
    }
}
}  // namespace

TEST(Results, FinishersTakeThePlatesInArrivalOrderAndAFourthChangesNothing) {
    Combat game({"eva"});
    auto& c = game.client(0);
    plates(c);
    auto& end = podium(c);
    auto& tags = c.world->system<game::MatchData>().dogtags;
    tags = {"standard", "gold"};
    end.PlacePlayer("igor", 0, "Bot2", 1);
    end.PlacePlayer("eva", 0, "Ada", 0);
    end.PlacePlayer("mary", 1, "Bot3", 1);
    end.PlacePlayer("lily", 0, "Late", 0);
    EXPECT_EQ(end.placedCount(), 3);
    const char* names[] = {"Bot2", "Ada", "Bot3"};
    for (std::size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(end.playerNameplate[k]->text, names[k]) << "place " << k + 1;
        EXPECT_EQ(end.finalList[k]->playerNickname, names[k]);
    }
    EXPECT_EQ(end.playerDogtag[0]->sprite, "dogtag_gold");
    EXPECT_EQ(end.playerDogtag[1]->sprite, "dogtag_standard");
}

TEST(Results, TheEndingLineIsTurkishOnlyForTurkish) {
    struct Case {
        const char* language;
        bool won;
        const char* clip;
    };
    const Case cases[] = {{"TR", true, "Eva_Win_TR"}, {"SPA", true, "Eva_Win_ENG"}, {"ENG", false, "Eva_Lose_ENG"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.language);
        Combat game({"eva"});
        auto& c = game.client(0);
        addVoices(c);
        PrefKeys::set(c.world->prefs(), PrefKeys::Language, k.language);
        podium(c).EndingDialogue("eva", k.won);
        game.run(4.0);
        EXPECT_EQ(plays(c, k.clip), 0) << "after 4.1 s";
        game.run(0.3);
        EXPECT_EQ(plays(c, k.clip), 1);
    }
}

TEST(Results, TheWaitingTimerShowsWholeSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    const Case cases[] = {{0.2f, "00:00"}, {5.2f, "00:05"}, {9.6f, "00:10"}, {42.3f, "00:42"}};
    for (const auto& c : cases) EXPECT_EQ(EndManager::waitingText(c.seconds), c.shown) << c.seconds;

    // A new search starts the timer at the press.
    Combat game({"eva"});
    auto& c = game.client(0);
    auto& end = podium(c);
    auto& timer = c.world->createObject("WaitingTimer").addComponent<engine::Text>();
    timer.gameObject().setActive(false);
    end.waitingTimer = &timer;
    end.StartCoro("SampleScene1");
    EXPECT_TRUE(timer.gameObject().activeSelf());
    game.run(2.2);
    EXPECT_EQ(timer.text, "00:02");
}

// "Menu": half a second later the camera is covered, the runner is gone for the other client at
// once, the room and the relay are left; the menu loads through the loading scene 4 s later.
TEST(Results, LeavingForTheMenuTakesTheRunnerAwayForEveryoneAtOnce) {
    Combat game({"eva", "igor"});
    auto& c = game.client(0);
    auto& w = *c.world;
    w.scenes().add("LoadingScene", [](engine::World&) {});
    auto& save = w.createObject("PlayerSave").addComponent<PlayerSave>();
    auto* match = game::MatchRoom::Shared(w);
    auto& cover = w.createObject("CameraFade").addComponent<engine::FadeGroup>(0.0f);
    match->cameraFade = &cover;
    auto& ada = game.runner(0);
    int adaView = ada.viewId();
    match->localP = &ada.gameObject().getComponentInParent<PlayerModelAssigner>()->gameObject();
    podium(c).StartCoro("Menu");
    game.run(0.4);
    EXPECT_TRUE(c.net->inRoom());
    EXPECT_NE(game.client(1).runnerWithView(adaView), nullptr);
    game.run(0.3);
    EXPECT_FALSE(c.net->inRoom());
    EXPECT_FALSE(c.net->isConnected());
    EXPECT_EQ(game.client(1).runnerWithView(adaView), nullptr) << "the other client lost the runner";
    EXPECT_FALSE(c.saw("Connection lost")) << "no disconnect screen";
    game.run(1.0);
    EXPECT_EQ(cover.alpha(), 1.0f);
    game.run(3.2);
    EXPECT_EQ(save.sceneToLoad, "Menu");
    EXPECT_EQ(w.scenes().activeScene(), "LoadingScene");
}
