// The nickname panel of a new player, driven the way a player drives it: taps on the field and
// the confirm button, typed text, Enter.
#include <gtest/gtest.h>

#include "engine/ui/fade_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/account/login_manager.h"
#include "game/account/nickname_filter.h"
#include "game/account/player_save.h"
#include "game/client/autopilot.h"
#include "game/client/opening_pilot.h"
#include "game/client/pilot_input.h"
#include "game/containers/player_container.h"
#include "game/scenes/scenes.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {
namespace {

class NicknamePanel : public ::testing::Test {
  protected:
    std::shared_ptr<MemoryStore> store = newStore();
    std::unique_ptr<ClientWorld> c;

    void SetUp() override { openPanel(); }
    // A new player's world, run until the nickname panel is open.
    void openPanel() {
        store = newStore();
        c = std::make_unique<ClientWorld>(store);
        c->w().scenes().load(game::kOpeningScene);
        ASSERT_TRUE(c->runUntil([&] { return m().usernameFader->isOpen(); }, 10));
    }
    LoginManager& m() { return *c->w().findComponent<LoginManager>(); }
    engine::SceneObject& confirmButton() { return *c->w().find("UsernameConfirmButton"); }

    void type(const std::string& nickname) {
        auto& field = *m().usernameInputField;
        game::pilot::tap(c->w(), field.gameObject());
        for (size_t i = field.text().size(); i > 0; --i)
            game::pilot::pressKey(c->w(), engine::Key::Backspace);
        game::pilot::typeText(c->w(), nickname);
        game::pilot::pressKey(c->w(), engine::Key::Enter);
        c->run(2.0 / 60);
        ASSERT_EQ(field.text(), nickname);
    }
    void confirm() {
        game::pilot::tap(c->w(), confirmButton());
        c->run(2.0 / 60);
    }
    bool showing(const engine::Ref<engine::SceneObject>& notice) { return notice && notice->activeSelf(); }
    int checks() { return c->backend->calls("LoginFacet/isUsernameGotTaken"); }
    int changes() { return c->backend->calls("UsernameFacet/ChangeUsername"); }
    const std::string& scene() { return c->w().scenes().activeScene(); }
};

// The rule measures the shown text, one invisible character longer than the typed one, in
// characters (not bytes).
TEST_F(NicknamePanel, LengthRuleCountsTheShownCharacters) {
    struct Case {
        std::string typed;
        bool accepted;
    };
    const std::string letters = "Nimbleottersprintsoverthehills";
    const Case cases[] = {
        {letters.substr(0, 5), false},
        {letters.substr(0, 6), true},
        {letters.substr(0, 25), true},
        {letters.substr(0, 26), false},
        {"Şükrü", false},
        {"Şükrüş", true},
        {"", false},
    };
    for (const auto& k : cases) {
        openPanel();
        type(k.typed);
        confirm();
        EXPECT_EQ(checks(), k.accepted ? 1 : 0) << k.typed;
        EXPECT_EQ(showing(m().usernameErrorText), !k.accepted) << k.typed;
        EXPECT_EQ(changes(), k.accepted ? 1 : 0) << k.typed;
        if (k.accepted) {
            EXPECT_EQ(c->backend->argsOf("UsernameFacet/ChangeUsername")[0],
                      (Json{{"newUsername", k.typed}}));
        } else {
            EXPECT_TRUE(m().usernameFader->interactable) << k.typed;
        }
    }
}

TEST_F(NicknamePanel, TheSuggestedNameIsTaken) {
    EXPECT_EQ(m().usernameInputField->text(), "Runner10001");
    confirm();
    EXPECT_EQ(checks(), 1);
    EXPECT_TRUE(showing(m().usernameTakenText));
    EXPECT_FALSE(showing(m().usernameErrorText));
    EXPECT_EQ(changes(), 0);
    c->run(3.0);
    EXPECT_TRUE(m().usernameFader->isOpen());
    EXPECT_TRUE(m().usernameFader->interactable);
    // Another try hides the old notice first.
    type("FreshName42");
    confirm();
    EXPECT_FALSE(showing(m().usernameTakenText));
    EXPECT_EQ(changes(), 1);
}

// The panel's check compares exactly, as the game's flow has it; the server also holds the name in
// every other letter case (the chat tells senders apart ignoring it), so a case variant is
// refused at the change and the panel shows the "taken" notice.
TEST_F(NicknamePanel, ANameAnotherPlayerHoldsIsTakenInAnyLetterCase) {
    auto& other =
        store->documents.begin()->second;  // the new player's own profile: copy it as someone else's
    Json copy = other;
    copy["id"] = "dv-someone-else";
    copy["nickname"] = "SwiftOtter11";
    copy["_key"] = "p99";
    store->documents["p99"] = copy;
    type("SwiftOtter11");
    confirm();
    EXPECT_TRUE(showing(m().usernameTakenText));
    EXPECT_EQ(changes(), 0) << "the exact check already found it";
    type("swiftotter11");
    confirm();
    c->run(1.0);
    EXPECT_TRUE(showing(m().usernameTakenText));
    EXPECT_EQ(changes(), 1) << "the check let it through; the change was refused";
    EXPECT_NE(store->documents.at(other["_key"].get<std::string>())["nickname"], "swiftotter11");
}

// The server holds each nickname for one profile: a name someone takes between the check and the
// change is refused there, and the panel shows the "taken" notice, not the failed-change one.
TEST_F(NicknamePanel, ANameTakenBetweenTheCheckAndTheChangeShowsTheTakenNotice) {
    type("SwiftOtter11");
    c->backend->hold(true);
    confirm();
    c->backend->release();  // the check: nobody has it yet
    c->run(2.0 / 60);
    Json copy = store->documents.begin()->second;
    copy["id"] = "dv-someone-else";
    copy["nickname"] = "SwiftOtter11";
    copy["_key"] = "p99";
    store->documents["p99"] = copy;
    c->backend->release();  // the change meets the other player's name
    c->backend->hold(false);
    c->run(2.0 / 60);
    EXPECT_EQ(changes(), 1);
    EXPECT_TRUE(showing(m().usernameTakenText));
    EXPECT_FALSE(showing(m().usernameChangeFailedText));
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.nickname, "Runner10001");
}

TEST_F(NicknamePanel, TheProfanityFilterRefusesBeforeAnyCall) {
    const char* refused[] = {"FuckFace99", "f.u_c-k_you1", "xXpussyXx", "Big_Ass_Runner", "motherASSHOLE"};
    for (const char* name : refused) {
        type(name);
        confirm();
        EXPECT_TRUE(showing(m().usernameErrorText)) << name;
    }
    EXPECT_EQ(checks(), 0);
    type("ClassicRunner");  // holds a listed word inside an innocent one
    confirm();
    EXPECT_FALSE(showing(m().usernameErrorText));
    EXPECT_EQ(checks(), 1);
}

TEST_F(NicknamePanel, AFreeNameReplacesTheProfileAndLeavesForTheTutorial) {
    // The answer carries the whole stored profile, with fields only the server sets.
    auto answer = store->profiles().at(0);
    answer.nickname = "MapleComet31";
    answer.premiumMoney = 12;
    answer.obtainedSkins["eva_2"] = 1;
    c->backend->answerNext("UsernameFacet/ChangeUsername", contract::toJson(answer));
    PlayerContainer::Shared(c->w())->playerProfile.inGameMoney = 999;  // a local change the answer overrides
    std::vector<std::string> scenes;
    c->w().scenes().onActivated([&](const std::string& s) { scenes.push_back(s); });
    type("MapleComet31");
    confirm();
    ASSERT_EQ(changes(), 1);
    auto& profile = PlayerContainer::Shared(c->w())->playerProfile;
    EXPECT_EQ(contract::toJson(profile), contract::toJson(answer));
    EXPECT_FALSE(m().usernameFader->interactable);  // closed at once, faded out over 1 s
    EXPECT_FALSE(m().usernameFader->blocksInput);
    c->run(1.0);
    EXPECT_FLOAT_EQ(m().usernameFader->alpha(), 0.0f);
    EXPECT_GT(m().tutorialFader->alpha(), 0.0f);
    EXPECT_EQ(PlayerSave::Shared(c->w())->sceneToLoad, "");
    c->run(0.7);
    EXPECT_EQ(PlayerSave::Shared(c->w())->sceneToLoad, "Tutorial");
    ASSERT_TRUE(c->runUntil([&] { return scene() == game::kTutorialScene; }, 6));
    EXPECT_EQ(scenes, (std::vector<std::string>{game::kLoadingScene, game::kTutorialScene}));
}

// Mended fault: after a failed ChangeUsername the panel opens again with a notice, so the player
// is not left without a way on.
TEST_F(NicknamePanel, AFailedNicknameChangeReopensThePanel) {
    c->backend->failNext("UsernameFacet/ChangeUsername");
    type("MapleComet31");
    confirm();
    EXPECT_EQ(changes(), 1);
    EXPECT_TRUE(m().usernameFader->interactable);
    EXPECT_TRUE(m().usernameFader->blocksInput);
    EXPECT_TRUE(showing(m().usernameChangeFailedText));
    c->run(1.0);
    EXPECT_TRUE(m().usernameFader->isOpen());
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.nickname, "Runner10001");
    c->run(3.0);
    EXPECT_EQ(scene(), game::kOpeningScene);
    confirm();  // the same name again
    EXPECT_FALSE(showing(m().usernameChangeFailedText));
    EXPECT_EQ(changes(), 2);
    EXPECT_EQ(PlayerContainer::Shared(c->w())->playerProfile.nickname, "MapleComet31");
    EXPECT_TRUE(c->runUntil([&] { return scene() == game::kTutorialScene; }, 8));
}

TEST_F(NicknamePanel, ASecondConfirmWaitsForTheFirstCheck) {
    type("MapleComet31");
    c->backend->hold(true);
    confirm();
    confirm();
    EXPECT_EQ(checks(), 1);
    c->backend->release();  // the check answers; ChangeUsername is asked and held
    c->run(2.0 / 60);
    c->backend->release();
    c->run(2.0 / 60);
    EXPECT_EQ(changes(), 1);
}

TEST_F(NicknamePanel, TheAutopilotGetsANewPlayerToTheTutorialByInputAlone) {
    auto& pilot = c->w().system<game::Autopilot>();
    pilot.enable();
    game::addOpeningScenePilot(pilot, 1234);
    ASSERT_TRUE(c->runUntil([&] { return scene() == game::kTutorialScene; }, 30));
    EXPECT_EQ(checks(), 2);  // the suggested name, then its own
    EXPECT_EQ(changes(), 1);
    EXPECT_EQ(store->profiles().at(0).nickname, game::pilotNickname(1234, 0));
}

TEST(PilotNickname, DeterministicCleanAndWithinTheRule) {
    dv::engine::World w;
    std::string error;
    auto& filter = w.system<game::NicknameFilter>();
    auto lists = std::filesystem::path(DV_SOURCE_DIR) / "data" / "profanity";
    ASSERT_TRUE(filter.load(lists, error)) << error;
    for (std::uint64_t seed : {0ull, 1ull, 7ull, 99ull, 123456789ull}) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            std::string name = game::pilotNickname(seed, attempt);
            EXPECT_EQ(name, game::pilotNickname(seed, attempt));
            EXPECT_GE(name.size(), 6u);
            EXPECT_LE(name.size(), 25u);
            EXPECT_TRUE(filter.isClean(name)) << name;
        }
        EXPECT_NE(game::pilotNickname(seed, 0), game::pilotNickname(seed, 1));
    }
}

}  // namespace
}  // namespace dv::testing
