// The two older switchers and the menu's settings file: each page button shows exactly its
// panel, the social buttons open the addresses the settings give, and the start menu stores the
// nickname and character and loads the race directly.
#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/menu/menu_data.h"
#include "game/menu/menu_switch_manager.h"
#include "game/menu/menu_ui_manager.h"

namespace dv::testing {
namespace {

// Presses the buttons in turn on one manager, so each press must also hide the panel that the
// press before it showed.
TEST(MenuUImanager, EachPageButtonShowsItsPanelOnly) {
    engine::World w;
    auto& m = w.createObject("MenuUImanager").addComponent<MenuUImanager>();
    using Panel = MenuUImanager::Object MenuUImanager::*;
    // Pairs each button method with the member that holds its panel, both as member pointers, so a
    // new page needs only one more row.
    const std::pair<void (MenuUImanager::*)(), Panel> cases[] = {
        {&MenuUImanager::CustomizationMenuBtn, &MenuUImanager::CustomizeMenuObj},
        {&MenuUImanager::SettingsMenuBtn, &MenuUImanager::SettingsMenuObj},
        {&MenuUImanager::FriendsMenuBtn, &MenuUImanager::FriendMenuObj},
        {&MenuUImanager::ProfileBtn, &MenuUImanager::ProfileMenuObj},
        {&MenuUImanager::SeasonMenuBtn, &MenuUImanager::SeasonMenuObj},
        {&MenuUImanager::TasksMenuBtn, &MenuUImanager::TasksMenuObj},
        {&MenuUImanager::BackMainMenuBtn, &MenuUImanager::MainMenuObj},
    };
    // All panels are set before the first press, because the count below reads every one of them.
    for (const auto& [button, panel] : cases) m.*panel = &w.createObject("panel");
    for (const auto& [button, panel] : cases) {
        (m.*button)();
        // Counting the active panels catches a second one left open, which the check of the
        // pressed button's own panel would miss.
        int shown = 0;
        for (const auto& [b, other] : cases) shown += (m.*other)->activeSelf();
        EXPECT_EQ(shown, 1);
        EXPECT_TRUE((m.*panel)->activeSelf());
    }
}

// The addresses come from the shipped settings, so the test also fails when that data does not
// load.
TEST(MenuUImanager, TheSocialButtonsOpenTheAddressesOfTheSettings) {
    engine::World w;
    game::MenuData data(w);
    std::string error;
    ASSERT_TRUE(data.load(DV_DATA_DIR, error)) << error;
    auto& m = w.createObject("MenuUImanager").addComponent<MenuUImanager>();
    m.discordURL = data.discordURL;
    m.instagramURL = data.instagramURL;
    m.DiscordURLBtn();
    m.TwitterURLBtn();  // no address set: nothing opens
    m.InstagramURLBtn();
    // The list is compared whole and in order, so the unset Twitter address must not leave even an
    // empty entry.
    EXPECT_EQ(w.app().openedUrls(), (std::vector<std::string>{data.discordURL, data.instagramURL}));
}

// All four addresses must be present and be web addresses: a file scheme is refused with the key
// named in the error, and so are a missing key and JSON that is not an object.
TEST(MenuData, EveryAddressIsAWebAddress) {
    engine::World w;
    game::MenuData data(w);
    std::string error;
    EXPECT_FALSE(
        data.parse(R"({"socialPages": {"discord": "https://d.example", "facebook": "file:///etc/passwd",
                               "twitter": "https://t.example", "instagram": "https://i.example"}})",
                   error));
    EXPECT_NE(error.find("facebook"), std::string::npos) << error;
    EXPECT_FALSE(data.parse(R"({"socialPages": {"discord": "https://d.example"}})", error));
    EXPECT_FALSE(data.parse("[]", error));
}

TEST(MenuSwitchManager, TheStartButtonStoresTheNicknameAndLoadsTheRaceDirectly) {
    engine::World w;
    std::vector<std::string> built;
    // Each scene gets a builder that only notes its name. The name is captured by value because
    // the loop variable changes, while the list is shared by reference.
    for (const char* scene : {"Menu", "LoadingScene", "SampleScene1"})
        w.scenes().add(scene, [&built, scene](engine::World&) { built.emplace_back(scene); });
    auto& m = w.createObject("MenuSwitchManager").addComponent<MenuSwitchManager>();
    // The nickname is read from the Text on the object of this name, so the object must exist
    // before StartGameLevel.
    w.createObject("KarakterIsmi").addComponent<engine::Text>("Ada");
    m.SelectYakuza();
    EXPECT_EQ(PrefKeys::text(w.prefs(), PrefKeys::CharacterName), "yakuza");
    EXPECT_EQ(PrefKeys::integer(w.prefs(), PrefKeys::SkinNumber), 1);
    // A second choice replaces the first one in the preferences.
    m.SelectKadin();
    EXPECT_EQ(PrefKeys::text(w.prefs(), PrefKeys::CharacterName), "is_kadini");
    m.StartGameLevel();
    // One frame is run before the checks, so a scene load that waits for the next tick has
    // happened by then.
    w.tick(1.0 / 60);
    EXPECT_EQ(PrefKeys::text(w.prefs(), PrefKeys::PlayerName), "Ada");
    // LoadingScene is registered too, so a detour through it would show up here as an extra entry.
    EXPECT_EQ(built, std::vector<std::string>{"SampleScene1"});
}

}  // namespace
}  // namespace dv::testing
