// The race's pause menu in the real race scene: the back key opens and closes its pages, the
// toggles follow the preferences, and leaving takes the runner away for everyone at once and goes
// to the main menu through the loading scene.
#include "game/match/pause_menu.h"

#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "game/account/player_save.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/preference_keys.h"
#include "match_fixture.h"

using namespace dv;
using namespace dv::testing;

namespace {
// Asks only about this world's own runner; the others' runners are found through runnerWithView.
bool spawned(const MatchClient& c) {
    return NetworkInitiate::localPlayer(*c.world).get() != nullptr;
}
PauseMenu& menuOf(MatchClient& c) {
    return *PauseMenu::Shared(*c.world);
}
GameplayInterfaceContainer& uiOf(MatchClient& c) {
    return *GameplayInterfaceContainer::Shared(*c.world);
}
// Steps the whole cluster, so half a second (25 frames) passes in the other worlds too.
void backKey(MatchCluster& cl, MatchClient& c) {
    c.world->app().pressBackKey();
    cl.run(0.5);  // the page's fade is done
}
}  // namespace

TEST(PauseMenu, TheBackKeyClosesTheTopPage) {
    MatchCluster cl;
    MatchClient& a = cl.add({.nickname = "Anka"});
    // Five frames let the scene start. The client connects only after 1.1 s, so the menu pages are
    // tested here before there is any room.
    cl.run(0.1);
    auto& menu = menuOf(a);
    auto& settings = *uiOf(a).settingsFade;
    auto& quit = *uiOf(a).quitWindowFade;
    ASSERT_EQ(menu.currentPage, "main");
    struct Step {
        const char* press;  // a button id, or "back" for the back key
        const char* page;
        float settingsAlpha, quitAlpha;
    };
    // The rows are one continuous sequence: each starts on the page the row before it left open,
    // so their order matters.
    const Step steps[] = {
        {"back", "settings", 1, 0},  // the back key opens the settings panel from the race
        {"back", "main", 0, 0},      // and closes it again
        {"settings", "settings", 1, 0}, {"quit", "quit", 1, 1},
        {"back", "settings", 1, 0},  // the quit window closes, the settings stay
        {"back", "main", 0, 0},         {"nothing", "main", 0, 0},  // an unknown id does nothing
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(std::string(s.press) + " -> " + s.page);
        if (std::string(s.press) == "back")
            backKey(cl, a);
        else {
            menu.ButtonPressed(s.press);
            cl.run(0.5);
        }
        EXPECT_EQ(menu.currentPage, s.page);
        EXPECT_EQ(settings.alpha(), s.settingsAlpha);
        EXPECT_EQ(quit.alpha(), s.quitAlpha);
        // The settings stay interactable under the quit window too: the "quit" row expects both
        // alphas at 1.
        EXPECT_EQ(settings.interactable, s.settingsAlpha == 1);
    }
}

TEST(PauseMenu, EachToggleFlipsItsPreferenceAndShowsItsState) {
    MatchCluster cl;
    MatchClient& a = cl.add({.nickname = "Anka"});
    cl.run(0.1);
    auto& ui = uiOf(a);
    auto& prefs = a.world->prefs();
    struct Case {
        const char* id;
        const PrefKeys::Key* key;
        engine::SceneObject *on, *off;
    };
    const Case cases[] = {{"music", &PrefKeys::Music, ui.musicOn.get(), ui.musicOff.get()},
                          {"sound", &PrefKeys::Sound, ui.soundOn.get(), ui.soundOff.get()},
                          {"vibration", &PrefKeys::Vibration, ui.vibrationOn.get(), ui.vibrationOff.get()}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        // Fixes the starting value, since the fixture stores no vibration preference. The pictures
        // are checked only after a press, as setting the preference directly is not expected to
        // redraw them.
        PrefKeys::set(prefs, *c.key, "on");
        menuOf(a).ButtonPressed(c.id);
        EXPECT_EQ(PrefKeys::text(prefs, *c.key), "off");
        EXPECT_FALSE(c.on->activeSelf());
        EXPECT_TRUE(c.off->activeSelf());
        menuOf(a).ButtonPressed(c.id);
        EXPECT_EQ(PrefKeys::text(prefs, *c.key), "on");
        EXPECT_TRUE(c.on->activeSelf());
        EXPECT_FALSE(c.off->activeSelf());
    }
}

TEST(PauseMenu, LeavingTakesTheRunnerFromEveryoneAndReachesTheMenuThroughTheLoadingScene) {
    MatchCluster cl;
    MatchClient& a = cl.add({.nickname = "Anka"});
    ASSERT_TRUE(cl.untilInRoom(a));
    MatchClient& b = cl.add({.nickname = "Bora"});
    // View 1001 is the root of Anka's runner: actor 1 times 1000, plus 1. Waiting until Bora's
    // world shows it makes its later absence mean something. The 40 s cover the 15 s bot countdown
    // and the roughly 15 s from the start to the runners.
    ASSERT_TRUE(cl.runUntil([&] { return spawned(a) && spawned(b) && b.runnerWithView(1001); }, 40));
    auto& save = a.world->createObject("PlayerSave").addComponent<PlayerSave>();
    // The test reads this object after leaving and then follows two scene changes, so it must not
    // go with the race scene.
    save.gameObject().setKeepAcrossScenes(true);

    menuOf(a).ButtonPressed("leave");
    EXPECT_EQ(NetworkInitiate::Shared(*a.world), nullptr) << "the match room goes first";
    cl.run(0.5);
    EXPECT_EQ(uiOf(a).loadingFade->alpha(), 1.0f);
    EXPECT_TRUE(uiOf(a).loadingFade->blocksInput);
    EXPECT_TRUE(b.runnerWithView(1001)) << "still there before 0.8 s";
    EXPECT_TRUE(a.inRoom());
    // Brings the time since the press to 0.9 s, just past the 0.8 s at which the client leaves the
    // room.
    cl.run(0.4);
    EXPECT_FALSE(a.inRoom());
    EXPECT_EQ(save.sceneToLoad, "Menu");
    // Ten frames are allowed for the news to pass through the relay to the other client.
    ASSERT_TRUE(cl.runUntil([&] { return !b.runnerWithView(1001); }, 0.2)) << "gone for the others at once";
    EXPECT_EQ(a.world->scenes().activeScene(), "SampleScene1") << "the loading scene comes 3.2 s later";
    // The waits are upper limits: 4 s leaves room for the 3.2 s delay, and the next one for the
    // loading scene to hand over to the menu.
    ASSERT_TRUE(cl.runUntil([&] { return a.world->scenes().activeScene() == "LoadingScene"; }, 4));
    EXPECT_TRUE(cl.runUntil([&] { return a.world->scenes().activeScene() == "Menu"; }, 6));
}
