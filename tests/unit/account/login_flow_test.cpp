// The opening scene's login: timings, sign-in, Register's three answers, the preference fill-in,
// the device language of the status line, and the way to the menu or the nickname panel.
#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/account/debug_logger.h"
#include "game/account/login_manager.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/containers/player_container.h"
#include "game/scenes/scenes.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {
namespace {

// The key and the code must both exist in the LoginStatus table, as the result is used without a
// check.
std::string statusText(std::string_view key, std::string_view code) {
    return std::string(*shippedTexts().text("LoginStatus", key, code));
}

// Each test owns one store that outlives its client worlds. A second client in the same test
// therefore acts like a later launch that meets what the first one stored.
class LoginFlow : public ::testing::Test {
  protected:
    std::shared_ptr<MemoryStore> store = newStore();

    // No frame has run when this returns, so a test can still change the sign-in, the backend or
    // the preferences before the login begins.
    std::unique_ptr<ClientWorld> start(std::string device = "English") {
        auto c = std::make_unique<ClientWorld>(store, std::move(device));
        c->w().scenes().load(game::kOpeningScene);
        return c;
    }
    // Looks the component up each time, because RestartScene replaces it. It can only be used
    // while the opening scene is there.
    static LoginManager& login(ClientWorld& c) { return *c.w().findComponent<LoginManager>(); }
    static std::string shown(ClientWorld& c) { return login(c).statusText->text; }
    static bool active(const engine::Ref<engine::SceneObject>& o) { return o && o->activeSelf(); }
    static const std::string& scene(ClientWorld& c) { return c.w().scenes().activeScene(); }
    // A known player: a profile stored for the fake device's id.
    void storeKnownPlayer(const std::string& nickname) {
        // A client of its own registers the player through the real operation, so the document
        // gets its key and revision in the normal way. Its session and call counts end with it and
        // do not show up in the client under test.
        ClientWorld first(store);
        first.signIn->authenticated = true;
        first.backend->call(
            "LoginFacet", "Register",
            Json{{"id", first.signIn->id}, {"nickname", nickname}, {"gameVer", first.w().app().version}},
            "proof:" + first.signIn->id);
    }
};

TEST_F(LoginFlow, FadesAndTheSignInStartAtTheirTimes) {
    auto c = start();
    // Keeps the sign-in open after authenticate(), so the waiting state can be observed until
    // finish() is called.
    c->signIn->completeAtOnce = false;
    auto& m = login(*c);
    c->run(0.95);
    EXPECT_FLOAT_EQ(m.fader->alpha(), 1.0f);  // the cover waits 1 s
    EXPECT_FLOAT_EQ(m.logoFader->alpha(), 0.0f);
    c->run(1.1);  // 2.05 s: cover gone, logo on its way (1.5 s + 1 s)
    EXPECT_FLOAT_EQ(m.fader->alpha(), 0.0f);
    EXPECT_GT(m.logoFader->alpha(), 0.0f);
    EXPECT_LT(m.logoFader->alpha(), 1.0f);
    c->run(1.4);  // 3.45 s
    EXPECT_FLOAT_EQ(m.logoFader->alpha(), 1.0f);
    EXPECT_EQ(c->signIn->authenticateCalls, 0);
    EXPECT_EQ(m.statusKey(), "");
    c->run(0.1);
    EXPECT_EQ(c->signIn->authenticateCalls, 1);
    EXPECT_EQ(shown(*c), statusText("pre-logging", "ENG"));
    c->run(1.0);  // the sign-in has no time limit
    EXPECT_EQ(m.statusKey(), "pre-logging");
    EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 0);
    c->signIn->finish(true);
    // One frame is enough for the scene to notice the finished sign-in and ask for Register.
    c->run(1.0 / 60);
    EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 1);
}

TEST_F(LoginFlow, NewPlayerGetsTheNicknamePanelAndTheFillIns) {
    auto c = start();
    auto& m = login(*c);
    c->run(4.0);
    auto register_ = c->backend->argsOf("LoginFacet/Register");
    // The next line reads the first entry, so the test must stop here if there is none.
    ASSERT_EQ(register_.size(), 1u);
    EXPECT_EQ(register_[0],
              (Json{{"id", "dv-device-1"}, {"nickname", "Runner10001"}, {"gameVer", c->w().app().version}}));
    // The profile is stored by Register itself, before the player has confirmed a nickname in the
    // panel.
    ASSERT_EQ(store->profiles().size(), 1u);
    auto* player = PlayerContainer::Shared(c->w());
    EXPECT_EQ(player->playerProfile.id, "dv-device-1");
    EXPECT_EQ(player->playerProfile.nickname, "Runner10001");
    EXPECT_EQ(m.statusKey(), "suc-data");
    EXPECT_EQ(m.usernameInputField->text(), "Runner10001");  // the suggestion
    // The displayed text ends in a zero-width space (U+200B) that the field's own text does not
    // have.
    EXPECT_EQ(m.usernameText->text, "Runner10001\u200B");
    c->run(1.0);
    EXPECT_TRUE(m.usernameFader->isOpen());
    EXPECT_TRUE(m.usernameFader->interactable);
    EXPECT_TRUE(m.usernameFader->blocksInput);
    auto& prefs = c->w().prefs();
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::CharacterName), "eva");
    // Checked apart from the value, since reading 0 would not prove that the key was written.
    EXPECT_TRUE(prefs.hasKey("SkinNumber"));
    EXPECT_EQ(PrefKeys::integer(prefs, PrefKeys::SkinNumber), 0);
    for (auto* key : {&PrefKeys::Music, &PrefKeys::Sound, &PrefKeys::Vibration})
        EXPECT_EQ(PrefKeys::text(prefs, *key), "on");
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::Language), "ENG");
    EXPECT_FALSE(prefs.hasKey("DogtagNumber"));
    EXPECT_EQ(c->w().app().targetFrameRate, 60);
    c->run(10);
    EXPECT_EQ(scene(*c), game::kOpeningScene);  // waits for the nickname
}

// The status line speaks the device's language; the preference gets only TR or ENG.
TEST_F(LoginFlow, DeviceLanguageChoosesTheStatusTextsAndTheLanguageFillIn) {
    struct Case {
        const char* device;
        const char* textCode;
        const char* preference;
    };
    const Case cases[] = {{"Japanese", "ENG", "ENG"},  {"Turkish", "TR", "TR"},   {"German", "GER", "ENG"},
                          {"French", "FR", "ENG"},     {"Italian", "ITA", "ENG"}, {"Spanish", "SPA", "ENG"},
                          {"Portuguese", "PT", "ENG"}, {"English", "ENG", "ENG"}};
    for (const auto& k : cases) {
        // The fake device has the same id in every case, so without a new store the later cases
        // would find the player registered by the first.
        store = newStore();
        auto c = start(k.device);
        c->signIn->completeAtOnce = false;
        // 216 frames, just past the start of the sign-in, which is still open at this point.
        c->run(3.6);
        EXPECT_EQ(shown(*c), statusText("pre-logging", k.textCode)) << k.device;
        c->signIn->finish(true);
        c->run(0.5);
        EXPECT_EQ(shown(*c), statusText("suc-data", k.textCode)) << k.device;
        EXPECT_EQ(PrefKeys::text(c->w().prefs(), PrefKeys::Language), k.preference) << k.device;
    }
}

TEST_F(LoginFlow, KnownPlayerGoesToTheMenuThroughTheLoadingScene) {
    storeKnownPlayer("OldHand77");
    auto c = start();
    auto& m = login(*c);
    c->run(3.6);
    // The client sends "Runner10001" as its nickname, but the stored name wins for a known id.
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.nickname, "OldHand77");
    EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 1);
    EXPECT_FLOAT_EQ(m.usernameFader->alpha(), 0.0f);
    // The answer is in, but the target is set only after the delay and the fade that follow.
    EXPECT_EQ(PlayerSave::Shared(c->w())->sceneToLoad, "");
    c->run(0.6);
    EXPECT_GT(m.fader->alpha(), 0.0f);  // fading in after 0.5 s
    c->run(1.1);                        // 1.6 s after the answer
    EXPECT_EQ(PlayerSave::Shared(c->w())->sceneToLoad, "Menu");
    ASSERT_TRUE(c->runUntil([&] { return scene(*c) == game::kLoadingScene; }, 1));
    // Five seconds leave room for the loading scene's own wait of three.
    ASSERT_TRUE(c->runUntil([&] { return scene(*c) == game::kMenuScene; }, 5));
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.nickname, "OldHand77");  // "Player" survived
    EXPECT_EQ(store->profiles().size(), 1u);
}

TEST_F(LoginFlow, ANewPlayerWhoQuitsAtThePanelIsKnownNextTime) {
    {
        auto c = start();
        c->run(5.0);
        ASSERT_TRUE(login(*c).usernameFader->isOpen());
        c->w().quit();
    }
    auto c = start();
    c->run(3.6);
    // The suggested name was stored at the first Register, so the second launch goes on to the
    // menu without asking for it again.
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.nickname, "Runner10001");
    ASSERT_TRUE(c->runUntil([&] { return scene(*c) == game::kMenuScene; }, 10));
    EXPECT_EQ(store->profiles().size(), 1u);
    EXPECT_EQ(store->profiles()[0].nickname, "Runner10001");
}

TEST_F(LoginFlow, ReturningPlayerKeepsItsPreferences) {
    storeKnownPlayer("OldHand77");
    // A Turkish device would fill in "TR", so the "FR" set below shows that a stored preference is
    // kept.
    auto c = start("Turkish");
    auto& prefs = c->w().prefs();
    PrefKeys::set(prefs, PrefKeys::CharacterName, "igor");
    PrefKeys::set(prefs, PrefKeys::SkinNumber, 2);
    PrefKeys::set(prefs, PrefKeys::Music, "off");
    PrefKeys::set(prefs, PrefKeys::Vibration, "off");
    PrefKeys::set(prefs, PrefKeys::Language, "FR");
    c->run(4.0);
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::CharacterName), "igor");
    EXPECT_EQ(PrefKeys::integer(prefs, PrefKeys::SkinNumber), 2);
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::Music), "off");
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::Vibration), "off");
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::Sound), "on");  // the one that was empty
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::Language), "FR");
}

TEST_F(LoginFlow, SignInAlreadyCompleteSkipsPreLoggingAndCallsOnTheNextFrame) {
    auto c = start();
    // Set after the scene was loaded but before its first frame, which is when the scene finds the
    // sign-in complete.
    c->signIn->authenticated = true;
    EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 0);
    c->run(1.0 / 60);
    EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 1);
    std::vector<std::string> keys;
    c->w().log().subscribe([&](const log::Line& l) {
        // rfind with position 0 tests for a prefix. "status " has seven characters, so "status
        // suc-data" yields "suc-data". Only lines logged from here on are collected.
        if (l.text.rfind("status ", 0) == 0) keys.push_back(l.text.substr(7));
    });
    // Runs past the moment when the sign-in would normally start. It must neither start a second
    // sign-in nor send a second Register.
    c->run(4.0);  // past StartLoggingIn
    EXPECT_EQ(c->signIn->authenticateCalls, 0);
    EXPECT_EQ(std::count(keys.begin(), keys.end(), "pre-logging"), 0);
    EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 1);
}

TEST_F(LoginFlow, WrongVersionShowsTheNoticeAndStoresNothing) {
    // Differs from the version ClientWorld gives the application, so Register turns the client
    // away.
    store->version = "9.9.9";
    auto c = start();
    auto& m = login(*c);
    c->run(5.0);
    EXPECT_TRUE(active(m.wrongVersionObject));
    EXPECT_FALSE(active(m.errorPopupObject));
    EXPECT_EQ(shown(*c), statusText("wrong-version", "ENG"));
    EXPECT_TRUE(store->profiles().empty());
    // A refused login leaves no trace on the client either: the player stays empty and none of the
    // preferences are filled in.
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.id, "");
    auto& prefs = c->w().prefs();
    for (const char* key : {"Language", "Music", "Sound", "Vibration", "CharacterName", "SkinNumber"})
        EXPECT_FALSE(prefs.hasKey(key)) << key;
    // Another ten seconds rule out a delayed move to the menu or a late nickname panel.
    c->run(10);
    EXPECT_EQ(scene(*c), game::kOpeningScene);
    EXPECT_FALSE(m.usernameFader->interactable);
}

// The three cases fail at different depths. The first gets no answer at all. The other two arrive
// as successful calls, so it is the client's reading of the content that has to reject them.
TEST_F(LoginFlow, FailedRegisterShowsTheErrorNoticeAndKeepsPreData) {
    struct Case {
        const char* what;
        std::function<void(ClientWorld&)> breakIt;
    };
    const Case cases[] = {
        {"no answer", [](ClientWorld& c) { c.backend->failNext("LoginFacet/Register"); }},
        {"unreadable answer",
         [](ClientWorld& c) {
             c.backend->answerNext("LoginFacet/Register", Json{{"what", 1}});
         }},
        {"Ok without a profile",
         [](ClientWorld& c) {
             c.backend->answerNext("LoginFacet/Register",
                                   Json{{"loginResponse", 0}, {"playerInfo", nullptr}});
         }},
    };
    for (const auto& k : cases) {
        store = newStore();
        auto c = start();
        // Must happen before the first frame, so that the first Register meets the planned failure
        // or script.
        k.breakIt(*c);
        c->run(5.0);
        auto& m = login(*c);
        EXPECT_TRUE(active(m.errorPopupObject)) << k.what;
        EXPECT_EQ(m.statusKey(), "pre-data") << k.what;
        EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.id, "") << k.what;
        EXPECT_FALSE(c->w().prefs().hasKey("Language")) << k.what;
        EXPECT_FALSE(m.usernameFader->interactable) << k.what;
    }
}

// Covers both ways to fail: authenticate() returns false at once, or it starts and finish(false)
// ends it later. Only the second passes through "pre-logging". Neither may reach Register.
TEST_F(LoginFlow, SignInThatCannotStartOrFailsShowsTheProblem) {
    for (bool startFails : {true, false}) {
        auto c = start();
        c->signIn->startFails = startFails;
        c->signIn->completeAtOnce = false;
        c->run(3.6);
        if (!startFails) {
            EXPECT_EQ(login(*c).statusKey(), "pre-logging");
            c->signIn->finish(false);
            c->run(0.1);
        }
        EXPECT_TRUE(active(login(*c).errorPopupObject)) << startFails;
        EXPECT_EQ(shown(*c), statusText("prob-logging", "ENG")) << startFails;
        EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 0);
    }
}

TEST_F(LoginFlow, RestartSceneRemakesThePlayerAndLogsInAgain) {
    auto c = start();
    // Only one failure is planned, so the Register after the restart goes through.
    c->backend->failNext("LoginFacet/Register");
    c->run(5.0);
    // Keeps the id and not a pointer, because the object is replaced by the restart.
    auto before = PlayerContainer::Shared(c->w())->gameObject().id();
    ASSERT_TRUE(active(login(*c).errorPopupObject));
    login(*c).RestartScene();
    // The restart needs a frame to take effect before the new objects are looked up.
    c->run(1.0 / 60);
    EXPECT_EQ(scene(*c), game::kOpeningScene);
    auto* after = PlayerContainer::Shared(c->w());
    ASSERT_NE(after, nullptr);
    EXPECT_NE(after->gameObject().id(), before);  // a new "Player"
    EXPECT_FALSE(active(login(*c).errorPopupObject));
    c->run(4.0);
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.id, "dv-device-1");
    // The backend lives outside the scene, so its count covers the failed call as well as the one
    // after the restart.
    EXPECT_EQ(c->backend->calls("LoginFacet/Register"), 2);
}

TEST_F(LoginFlow, LogLinesAreCopiedOnScreenWithoutWarnings) {
    auto c = start();
    auto& m = login(*c);
    // Drops the lines logged while the scene started, so that the exact comparison below holds.
    m.debug->text.clear();
    c->w().log().info("test", "one.");
    c->w().log().warning("test", "hidden.");
    c->w().log().error("test", "two.");
    // No frame runs in between, so the text has to be copied as each line is logged.
    EXPECT_EQ(m.debug->text, "one.two.");
    // DebugLogger keeps its own copy (the developer console), warnings left out as well.
    auto* logger = c->w().findComponent<DebugLogger>();
    ASSERT_NE(logger, nullptr);
    const std::string& console = logger->debug->text;
    // This copy was not cleared, so the test searches in it. Finding "one.two." in one piece also
    // shows that nothing was put between the two.
    EXPECT_NE(console.find("one.two."), std::string::npos);
    EXPECT_EQ(console.find("hidden."), std::string::npos);
}

}  // namespace
}  // namespace dv::testing
