// The main menu in its real scene: scene start, the panels' toggles, the click, the settings and
// the language cycle, the race search with its timer and cancel, and the back key.
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/audio/music_manager.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/containers/ui_sound.h"
#include "game/menu/menu_hooks.h"
#include "game/scenes/scenes.h"
#include "unit/menu/menu_fixture.h"

namespace dv::testing {
namespace {

using Fade = engine::Ref<engine::FadeGroup> MainMenuUIContainer::*;

bool shown(const engine::Ref<engine::SceneObject>& o) {
    // An unset reference counts as hidden, so the checks below need no null test of their own.
    return o && o->activeSelf();
}
bool shown(const engine::Ref<engine::Text>& t) {
    return t && t->gameObject().activeSelf();
}
// Neither the element nor its Text is checked for null, so the name must belong to a text element
// of the open scene.
std::string textOf(engine::World& w, const char* element) {
    return w.find(element)->getComponent<engine::Text>()->text;
}

TEST(MainMenu, TheSceneOpensOnTheMainPageWithTheRankMusicAndCover) {
    MenuWorld m({.rank = 3, .experience = 140});  // the need from rank 3 is 280: half way
    EXPECT_EQ(m.menu().currentPage, "main");
    EXPECT_EQ(m.ui().playerRankInfo->text, "3");
    EXPECT_FLOAT_EQ(m.ui().rankProgressImage->fillAmount(), 0.5f);
    EXPECT_EQ(m.ui().mainPlayerName->text, "MenuRunner");
    // Opening the scene accounts for this one call; the language test counts its reloads on top of
    // it.
    EXPECT_EQ(m.w().system<game::MenuHooks>().count("TaskManager.CheckDate"), 1);
    auto& music = m.w().system<engine::MusicManager>();
    EXPECT_FALSE(music.isPlaying("MainTheme"));
    EXPECT_FLOAT_EQ(m.ui().fadeObj->alpha(), 1.0f);
    // At 0.6 s the cover has been fading for about 0.1 s, so it is still above 0.8 while the music
    // already plays. One more second sees the fade through to 0.
    m.c.run(0.6);
    EXPECT_TRUE(music.isPlaying("MainTheme"));
    EXPECT_GT(m.ui().fadeObj->alpha(), 0.8f);  // the cover's fade begins after 0.5 s
    m.c.run(1.0);
    EXPECT_FLOAT_EQ(m.ui().fadeObj->alpha(), 0.0f);
}

TEST(MainMenu, WithoutThePersistentPlayerTheLoginLoads) {
    // A bare ClientWorld is used because MenuWorld would create the Player object whose absence is
    // tested here.
    ClientWorld c(newStore());
    c.w().scenes().load(game::kMenuScene);
    c.run(3.0 / 60);
    EXPECT_EQ(c.w().scenes().activeScene(), game::kOpeningScene);
}

// A press decides by whether the panel is fully open, not by whether a press came before. One that
// falls within the fade-in therefore shows the panel again, and the page keeps the button's name
// until a press finds the panel open.
TEST(MainMenuPanels, ASecondPressWhileAPanelFadesInShowsItAgainAndAPressWhenOpenHidesIt) {
    struct Case {
        const char* button;
        // A pointer to member, because the container it is applied to exists only once each case
        // has built its own world.
        Fade fade;
    };
    const Case cases[] = {{"tasks", &MainMenuUIContainer::tasksFade},
                          {"friends", &MainMenuUIContainer::friendsFade},
                          {"dailyrewards", &MainMenuUIContainer::dailyRewardsFade},
                          {"watchearn", &MainMenuUIContainer::watchRewardFade}};
    for (const auto& k : cases) {
        MenuWorld m;
        auto& fade = *(m.ui().*k.fade);
        m.menu().ButtonPressed(k.button);
        m.c.run(0.1);
        // Both bounds must hold for the case to mean anything: the second press has to land in the
        // middle of the fade.
        ASSERT_GT(fade.alpha(), 0.0f) << k.button;
        ASSERT_LT(fade.alpha(), 1.0f) << k.button;
        m.menu().ButtonPressed(k.button);  // quickly: not open yet, so shown again
        m.c.run(0.5);
        EXPECT_FLOAT_EQ(fade.alpha(), 1.0f) << k.button;
        EXPECT_TRUE(fade.interactable && fade.blocksInput) << k.button;
        EXPECT_EQ(m.menu().currentPage, k.button);
        m.menu().ButtonPressed(k.button);  // open: hidden
        // Input is given up in the same call as the press, before the alpha has had time to fall,
        // so a panel that is fading out no longer takes presses.
        EXPECT_FALSE(fade.interactable || fade.blocksInput) << k.button;
        EXPECT_EQ(m.menu().currentPage, "main") << k.button;
        m.c.run(0.5);
        EXPECT_FLOAT_EQ(fade.alpha(), 0.0f) << k.button;
    }
}

TEST(MainMenuPanels, SettingsClosesByItsOwnButtonOrBack) {
    // A fresh world for each way of closing, so the second one also starts from the main page with
    // the panel closed.
    for (const char* close : {"settings", "back_settings"}) {
        MenuWorld m;
        m.click("SettingsButton");
        m.c.run(0.5);
        EXPECT_TRUE(m.ui().settingsFade->isOpen());
        EXPECT_EQ(m.menu().currentPage, "settings");
        m.menu().ButtonPressed(close);
        m.c.run(0.5);
        EXPECT_FLOAT_EQ(m.ui().settingsFade->alpha(), 0.0f) << close;
        EXPECT_EQ(m.menu().currentPage, "main") << close;
    }
}

TEST(MainMenuSettings, TogglesFlipTheirValueAndClickOnlyWithTheSoundOn) {
    struct Case {
        const char* sound;
        int clicks;  // of the five presses below
    };
    // The sound setting is in place before the scene loads. The five presses are settings, music,
    // vibration, tasks and the unknown name, and with the sound on each of them gives one click.
    for (const auto& k : {Case{"on", 5}, Case{"off", 0}}) {
        MenuWorld m({.sound = k.sound});
        m.click("SettingsButton");
        m.c.run(0.5);
        m.click("MusicButton");
        m.click("VibrationButton");
        m.click("TasksButton");
        m.menu().ButtonPressed("no-such-button");  // changes nothing, still clicks
        EXPECT_EQ(m.clicks(), k.clicks) << "sound " << k.sound;
        EXPECT_EQ(PrefKeys::text(m.w().prefs(), PrefKeys::Music), "off");
        EXPECT_EQ(PrefKeys::text(m.w().prefs(), PrefKeys::Vibration), "off");
        EXPECT_FALSE(shown(m.ui().musicOn));
        EXPECT_TRUE(shown(m.ui().musicOff));
        // The unknown name came last and left the page that the tasks button had set.
        EXPECT_EQ(m.menu().currentPage, "tasks");
    }
}

TEST(MainMenuSettings, SoundAndMusicStepOffToOnAndAnythingElseToOff) {
    MenuWorld m;
    // A value that is neither on nor off takes the same step as on: maybe becomes off, and the
    // next press turns off into on. The music manager's pause follows the stored value both times.
    PrefKeys::set(m.w().prefs(), PrefKeys::Music, "maybe");
    m.menu().ButtonPressed("music");
    EXPECT_EQ(PrefKeys::text(m.w().prefs(), PrefKeys::Music), "off");
    EXPECT_TRUE(m.w().system<engine::MusicManager>().isPaused());
    m.menu().ButtonPressed("music");
    EXPECT_EQ(PrefKeys::text(m.w().prefs(), PrefKeys::Music), "on");
    EXPECT_FALSE(m.w().system<engine::MusicManager>().isPaused());
    m.menu().ButtonPressed("sound");
    EXPECT_EQ(PrefKeys::text(m.w().prefs(), PrefKeys::Sound), "off");
    EXPECT_TRUE(shown(m.ui().soundOff));
}

TEST(MainMenuLanguage, TheButtonStoresTheNextCodeAndReloadsEveryLabel) {
    struct Case {
        const char* from;
        const char* stored;
        const char* playLabel;
        engine::Ref<engine::SceneObject> MainMenuUIContainer::*flag;  // null: the flags stay
        int reloads;
    };
    const Case cases[] = {
        {"PT", "TR", "OYNA", &MainMenuUIContainer::languageTR, 1},
        {"ENG", "FR", "JOUER", &MainMenuUIContainer::languageFR, 1},
        {"SPA", "PT", "JOGAR", &MainMenuUIContainer::languagePOR, 1},
        {"JA", "JA", "PLAY", nullptr, 0},  // outside the seven: nothing stored, nothing reloaded
    };
    for (const auto& k : cases) {
        MenuWorld m({.language = k.from});
        m.click("SettingsButton");
        m.c.run(0.5);
        m.click("LanguageButton");
        // One frame passes before the labels and hook counts are read.
        m.c.run(1.0 / 60);
        EXPECT_EQ(PrefKeys::text(m.w().prefs(), PrefKeys::Language), k.stored) << k.from;
        EXPECT_EQ(m.menu().language, k.stored);
        EXPECT_EQ(textOf(m.w(), "PlayText"), k.playLabel) << k.from;
        auto& hooks = m.w().system<game::MenuHooks>();
        // This hook has already run once when the scene opened, so a reload makes it 2. The two
        // watch-reward hooks start from 0 and so reach 1.
        EXPECT_EQ(hooks.count("TaskManager.CheckDate"), 1 + k.reloads) << k.from;
        EXPECT_EQ(hooks.count("WatchRewardManager.CheckDate"), k.reloads) << k.from;
        EXPECT_EQ(hooks.count("WatchRewardManager.SetRewardVisuals"), k.reloads) << k.from;
        // Counts the visible flags over all seven languages, which also catches an old flag left
        // on beside the new one. For JA the expected count is 0: no flag is shown at all.
        int flagsShown = 0;
        for (auto* f : {&m.ui().languageTR, &m.ui().languageENG, &m.ui().languageFR, &m.ui().languageDE,
                        &m.ui().languageITA, &m.ui().languageSPA, &m.ui().languagePOR})
            flagsShown += shown(*f);
        EXPECT_EQ(flagsShown, k.flag ? 1 : 0) << k.from;
        if (k.flag) {
            EXPECT_TRUE(shown(m.ui().*k.flag)) << k.from;
        }
    }
}

TEST(MainMenuSearch, PlayTwiceWithinThreeSecondsShowsNoCoverAndLoadsNothing) {
    MenuWorld m;
    m.click("PlayButton");
    EXPECT_TRUE(m.menu().isStartedLooking);
    EXPECT_EQ(m.menu().currentPage, "play");
    EXPECT_TRUE(shown(m.ui().cancelSearch) && shown(m.ui().waitingplayertext) && shown(m.ui().waitingTimer));
    EXPECT_FALSE(shown(m.ui().playText));
    // Cancelling at 2.5 s comes before the cover starts to fade in at 3 s.
    m.c.run(2.5);
    m.click("PlayButton");
    EXPECT_FALSE(m.menu().isStartedLooking);
    EXPECT_EQ(m.menu().currentPage, "main");
    EXPECT_TRUE(shown(m.ui().playText));
    EXPECT_FALSE(shown(m.ui().cancelSearch) || shown(m.ui().waitingplayertext) || shown(m.ui().waitingTimer));
    // The cover is sampled every frame for 6 s and its peak kept, since a short flash would be
    // missed by a check at the end. The watch runs to 8.5 s after the first press, well past the 4
    // s at which an uncancelled search loads.
    float highest = 0;
    for (int i = 0; i < 6 * 60; ++i) {
        m.c.run(1.0 / 60);
        highest = std::max(highest, m.ui().loadingFade->alpha());
    }
    EXPECT_FLOAT_EQ(highest, 0.0f);
    EXPECT_EQ(m.scene(), game::kMenuScene);
    EXPECT_EQ(PlayerSave::Shared(m.w())->sceneToLoad, "");
}

TEST(MainMenuSearch, ACancelBetweenThreeAndFourSecondsFadesTheCoverBackOutAndFreesThePresses) {
    MenuWorld m;
    m.click("PlayButton");
    // Half a second into the cover's fade-in and half a second before the load, so the cover is
    // partly visible and already blocks input.
    m.c.run(3.5);
    auto& cover = *m.ui().loadingFade;
    float reached = cover.alpha();
    EXPECT_GT(reached, 0.3f);
    EXPECT_TRUE(cover.blocksInput);
    // The click goes to the button itself and not to a point on the screen, so it arrives although
    // the cover is blocking input.
    m.click("PlayButton");
    EXPECT_FALSE(cover.blocksInput || cover.interactable);
    // The fade-out starts from the alpha reached so far: it is still under way after 0.5 s and
    // done by 1.1 s.
    m.c.run(0.5);
    EXPECT_GT(cover.alpha(), 0.0f);
    EXPECT_LT(cover.alpha(), reached);
    m.c.run(0.6);
    EXPECT_FLOAT_EQ(cover.alpha(), 0.0f);
    // Carries the clock past the moment the cancelled search would have loaded.
    m.c.run(3);
    EXPECT_EQ(m.scene(), game::kMenuScene);
}

TEST(MainMenuSearch, TheSearchShowsItsTimerAndLoadsTheRaceThroughTheLoadingScene) {
    MenuWorld m;
    m.click("PlayButton");
    m.c.run(3.0);
    EXPECT_EQ(m.ui().waitingTimer->text, "00:03");
    EXPECT_TRUE(m.c.runUntil([&] { return m.scene() == game::kLoadingScene; }, 2.0));
    // The game clock also holds the fixture's two opening frames, so this bound is slightly looser
    // than 4 s after the press.
    EXPECT_GE(m.w().clock().gameTime(), 4.0);
    // The race is not loaded directly: its name is left in PlayerSave while the loading scene
    // becomes the active one.
    EXPECT_EQ(PlayerSave::Shared(m.w())->sceneToLoad, game::kRaceScene);
}

TEST(MainMenuSearch, ACancelAfterTheLoadBeganStillChangesTheScene) {
    MenuWorld m;
    m.click("PlayButton");
    m.c.run(4.0 + 1.0 / 60);  // the load has begun
    // The load takes more than this frame to change the scene. The cancel must fall in that gap,
    // where it still resets the page but can no longer stop the load.
    ASSERT_EQ(m.scene(), game::kMenuScene);
    m.click("PlayButton");
    EXPECT_EQ(m.menu().currentPage, "main");
    EXPECT_TRUE(m.c.runUntil([&] { return m.scene() == game::kLoadingScene; }, 2.0));
}

TEST(MainMenuSearch, TheTimerShowsWholeSecondsWithoutAMinutesField) {
    struct Case {
        float seconds;
        const char* text;
    };
    // Seconds are rounded to the nearest whole number, so 9.6 gives 10 and 12.2 gives 12. They are
    // not carried into minutes: 75 stays 75 behind the fixed zeros.
    const Case cases[] = {{3.1f, "00:03"}, {9.6f, "00:10"}, {12.2f, "00:12"}, {75.0f, "00:75"}};
    for (const auto& k : cases) EXPECT_EQ(game::searchTimerText(k.seconds), k.text) << k.seconds;
}

TEST(MainMenuBackKey, EachPageAnswersTheBackKeyByItsTable) {
    struct Case {
        const char* open;  // the button pressed first ("" for none)
        const char* pageAfter;
        Fade fade;  // the panel the back key should leave open (true) or closed
        bool leftOpen;
    };
    const Case cases[] = {
        {"friends", "friends", &MainMenuUIContainer::friendsFade, true},  // no back-key exit
        {"tasks", "main", &MainMenuUIContainer::tasksFade, false},
        {"settings", "main", &MainMenuUIContainer::settingsFade, false},
        {"", "quit", &MainMenuUIContainer::quitFade, true},  // the main page opens the quit dialog
    };
    for (const auto& k : cases) {
        MenuWorld m;
        // An empty name presses nothing, which leaves the main page as the starting point.
        if (*k.open) m.menu().ButtonPressed(k.open);
        // Lets the panel open fully before the back key, and the same wait afterwards lets a
        // closing panel finish, so isOpen is not read in mid-fade.
        m.c.run(0.6);
        m.backKey();
        m.c.run(0.6);
        EXPECT_EQ(m.menu().currentPage, k.pageAfter) << k.open;
        EXPECT_EQ((m.ui().*k.fade)->isOpen(), k.leftOpen) << k.open;
    }
}

TEST(MainMenuBackKey, ASecondPressClosesTheQuitDialogAndTheSearchIsCancelledByIt) {
    MenuWorld m;
    m.backKey();
    m.c.run(0.6);
    ASSERT_TRUE(m.ui().quitFade->isOpen());
    m.backKey();
    m.c.run(0.6);
    EXPECT_FLOAT_EQ(m.ui().quitFade->alpha(), 0.0f);
    EXPECT_EQ(m.menu().currentPage, "main");
    // Pressing back on the quit dialog dismisses it and does not confirm it.
    EXPECT_FALSE(m.w().app().quitRequested());

    // Continues in the same world, so the search starts from the main page that the closed dialog
    // gave back.
    m.click("PlayButton");
    m.c.run(1);
    m.backKey();
    EXPECT_FALSE(m.menu().isStartedLooking);
    EXPECT_EQ(m.menu().currentPage, "main");
}

TEST(MainMenuStore, OpeningAndClosingMovesTheCameraAndAsksTheStore) {
    MenuWorld m;
    m.click("CustomizeButton");
    EXPECT_EQ(m.menu().currentPage, "customize");
    m.c.run(1.1);
    EXPECT_TRUE(m.ui().customizeFade->isOpen());
    EXPECT_FLOAT_EQ(m.ui().mainFade->alpha(), 0.0f);
    EXPECT_EQ(m.ui().cameraAnim->currentState(), "Customize_Entrance");
    auto& hooks = m.w().system<game::MenuHooks>();
    // The hook's key includes its argument, so this counts requests for the character items and
    // not for other kinds.
    EXPECT_EQ(hooks.count("CustomizeManager.GenerateItemsUI character"), 1);
    m.backKey();  // the store is fully shown: the back key closes it
    EXPECT_EQ(m.menu().currentPage, "main");
    EXPECT_EQ(hooks.count("CustomizeManager.UpdateDogTag"), 1);
    // Read straight after the back key, while the camera is still blending, so the exit is the
    // next state; the entrance above was read after 1.1 s, as the current one.
    EXPECT_EQ(m.ui().cameraAnim->nextState(), "Customize_Exit");
    m.c.run(1.1);
    EXPECT_TRUE(m.ui().mainFade->isOpen());
    EXPECT_FLOAT_EQ(m.ui().customizeFade->alpha(), 0.0f);
}

}  // namespace
}  // namespace dv::testing
