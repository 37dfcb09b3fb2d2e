// The store inside the real "Menu" scene against the real BuyFacet: opened from the menu's
// button, it lists the characters with the player's own marked, sells one for the coins the
// player has (the main page's count follows), equips it and closes back to the main page with
// the new model on show; with the sound off the store's button clicks nowhere.
#include <gtest/gtest.h>

#include "engine/audio/audio_log.h"
#include "engine/ui/image.h"
#include "game/containers/preference_keys.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/scenes/scenes.h"
#include "unit/store/store_fixture.h"

namespace dv::testing {
namespace {

// A registered player with coins in the Menu scene, whose store the page's fixture reads.
struct StoreInMenu {
    explicit StoreInMenu(const char* sound = "on", int silver = 0) {
        PrefKeys::set(s.w().prefs(), PrefKeys::Sound, sound);
        if (silver) s.credit("silverCoin", silver);
        s.w().scenes().load(game::kMenuScene);
        s.c.run(2.0);  // the menu and its store page start; the equipped model appears
        s.page.manager = CustomizeManager::Shared(s.w());
    }
    StoreFixture s{false};
    MainMenuUIContainer& ui() { return *MainMenuUIContainer::Shared(s.w()); }
    MainSceneUI& menu() { return *s.w().findComponent<MainSceneUI>(); }
    void press(engine::Button* button) {
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->interactable);
        button->click();
    }
    void press(const std::string& element) {
        auto* o = s.w().find(element);
        ASSERT_NE(o, nullptr) << element;
        press(o->getComponent<engine::Button>());
    }
    // The tab whose mark shows it selected ("" when none or more than one), every tab carrying a
    // mark of the layout's two.
    std::string markedTab() {
        std::string marked;
        int selected = 0;
        for (const char* tab : {"CharacterTab", "SkinTab", "AnimationTab", "DogtagTab"}) {
            auto* icon = s.w().find(std::string(tab) + "Icon");
            EXPECT_NE(icon, nullptr) << tab;
            if (!icon) continue;
            const std::string& sprite = icon->getComponent<engine::Image>()->sprite;
            EXPECT_TRUE(sprite == ui().selectedCustomizeIcon || sprite == ui().unSelectedCustomizeIcon)
                << tab << " shows " << sprite;
            if (sprite == ui().selectedCustomizeIcon) ++selected, marked = tab;
        }
        EXPECT_FALSE(ui().selectedCustomizeIcon.empty() || ui().unSelectedCustomizeIcon.empty());
        EXPECT_NE(ui().selectedCustomizeIcon, ui().unSelectedCustomizeIcon);
        return selected == 1 ? marked : "";
    }
    int clicks() {
        auto& heard = s.w().system<engine::AudioLog>();
        return heard.count("Button_Click");  // the menu's and the store's buttons sound alike
    }
};

TEST(StoreInTheMenu, OpenedFromTheMenuItSellsAndEquipsACharacterAndClosesOnIt) {
    StoreInMenu m("on", 8000);
    EXPECT_EQ(m.ui().playerRegularCoin->text, "8000");  // the main page's count
    m.press("CustomizeButton");
    m.s.c.run(1.1);
    EXPECT_EQ(m.menu().currentPage, "customize");
    ASSERT_TRUE(m.ui().customizeFade->isOpen());
    EXPECT_TRUE(m.ui().characterPageFade->isOpen());
    EXPECT_EQ(m.ui().storeRegularCoin->text, "8000");

    // The six characters, the new player's own two marked as owned.
    std::vector<std::string> owned, listed;
    for (auto* tile : m.s.manager().tilesOf(m.ui().characterScroolViewSpawn.get())) {
        listed.push_back(tile->contentData.characterName);
        if (tile->isOwned()) owned.push_back(tile->contentData.characterName);
    }
    EXPECT_EQ(listed.size(), 6u);
    EXPECT_EQ(owned, (std::vector<std::string>{"igor", "eva"}));

    // dwayne for 7500 silver: the tile's press, then the page's silver button.
    auto* dwayne = m.s.characterTile("dwayne");
    ASSERT_NE(dwayne, nullptr);
    m.press(dwayne->gameObject().getComponent<engine::Button>());
    m.s.c.run(0.4);
    EXPECT_EQ(m.ui().normalCoin->text, "7500");
    m.press(m.ui().buyRegularButton.get());
    m.s.c.run(0.5);
    EXPECT_TRUE(dwayne->isOwned());
    EXPECT_EQ(m.s.stored().inGameMoney, 500);
    EXPECT_EQ(m.ui().storeRegularCoin->text, "500");
    EXPECT_EQ(m.ui().playerRegularCoin->text, "500");  // the main page's count is the same value
    EXPECT_EQ(m.s.buttons(), (StoreFixture::Buttons{false, false, true, false, false}));

    m.press(m.ui().equipButton.get());
    EXPECT_EQ(PrefKeys::text(m.s.w().prefs(), PrefKeys::CharacterName), "dwayne");
    EXPECT_EQ(PrefKeys::integer(m.s.w().prefs(), PrefKeys::SkinNumber), 0);
    m.s.c.run(2.5);  // the purchase pop-up has closed
    EXPECT_EQ(m.s.buttons(), (StoreFixture::Buttons{false, false, false, true, false}));

    m.press("CustomizeCloseButton");
    m.s.c.run(1.1);
    EXPECT_EQ(m.menu().currentPage, "main");
    EXPECT_TRUE(m.ui().mainFade->isOpen());
    EXPECT_FLOAT_EQ(m.ui().customizeFade->alpha(), 0.0f);
    auto models = m.s.manager().modelsOnShow();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]->name(), "dwayne_0");
}

// The store's tabs switch through the menu's section change: the dog-tag tab shows the dog-tag
// page and its tiles and takes the model away; the character tab brings both back.
TEST(StoreInTheMenu, TheTabsSwitchSectionsThroughTheMenu) {
    StoreInMenu m;
    m.press("CustomizeButton");
    m.s.c.run(1.1);
    EXPECT_EQ(m.markedTab(), "CharacterTab");
    m.press("DogtagTab");
    m.s.c.run(1.0);
    EXPECT_EQ(m.markedTab(), "DogtagTab");
    EXPECT_TRUE(m.ui().dogtagPageFade->isOpen());
    EXPECT_FLOAT_EQ(m.ui().characterPageFade->alpha(), 0.0f);
    EXPECT_FALSE(m.s.manager().tilesOf(m.ui().ScroolViewSpawn.get()).empty());
    EXPECT_TRUE(m.s.manager().modelsOnShow().empty());
    EXPECT_FALSE(m.s.manager().currentItem);
    m.press("SkinTab");
    m.s.c.run(1.0);
    EXPECT_EQ(m.markedTab(), "SkinTab");
    m.press("CharacterTab");
    m.s.c.run(1.5);
    EXPECT_EQ(m.markedTab(), "CharacterTab");
    EXPECT_TRUE(m.ui().characterPageFade->isOpen());
    EXPECT_FLOAT_EQ(m.ui().dogtagPageFade->alpha(), 0.0f);
    EXPECT_EQ(m.s.manager().modelsOnShow().size(), 1u);
}

TEST(StoreInTheMenu, TheStoreButtonClicksOnlyWithTheSoundOn) {
    for (const char* sound : {"on", "off"}) {
        StoreInMenu m(sound);
        int before = m.clicks();
        m.press("CustomizeButton");
        m.s.c.run(1.5);  // the equipped tile selects itself on the open page
        ASSERT_EQ(m.menu().currentPage, "customize") << sound;
        if (std::string(sound) == "on")
            EXPECT_GT(m.clicks(), before) << sound;
        else
            EXPECT_EQ(m.clicks(), before) << sound;
    }
}

}  // namespace
}  // namespace dv::testing
