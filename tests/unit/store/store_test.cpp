// The customization page against the real BuyFacet: which buttons a tile shows, buying,
// refused purchases, equipping, voices, and the page's start.
#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/containers/store_message_container.h"
#include "game/store/customize_menu_manager.h"
#include "unit/store/store_fixture.h"

namespace dv::testing {
namespace {

using Buttons = StoreFixture::Buttons;

// An unknown key fails the test without stopping it: the first entry is returned because the
// reference has to bind to something, so later failures in the same test may only be a
// consequence.
const CustomizeData::CharacterData& entryOf(CustomizeManager& m, const std::string& key) {
    for (const auto& c : m.characterData)
        if (c.characterName == key) return c;
    ADD_FAILURE() << "no character " << key;
    return m.characterData.front();
}

// Expected texts are looked up by family instead of being written out, so rewording a message does
// not break the tests. "ENG" is the language the fixture's preferences start with.
std::string message(engine::World& w, const char* family) {
    return *StoreMessageContainer::Shared(w)->text(family, "ENG");
}

TEST(StorePage, StartShowsTheCoinsTheCharactersAndTheEquippedModel) {
    StoreFixture s;
    s.credit("silverCoin", 1200);
    s.credit("premiumCoin", 30);
    // The page had already started when the coins came, and credit() only replaces the profile, so
    // the counts must be refreshed explicitly before they are read.
    s.manager().UpdateCurrencyVisual();
    EXPECT_EQ(s.refs().storeRegularCoin->text, "1200");
    EXPECT_EQ(s.refs().storePremiumCoin->text, "30");
    EXPECT_EQ(s.manager().tilesOf(s.refs().characterScroolViewSpawn.get()).size(), 6u);
    // The constructor's build() already ran 0.7 seconds, so this brings the page to 1.2, past the
    // one-second mark.
    s.c.run(0.5);  // a second after the start the equipped model appears
    auto models = s.manager().modelsOnShow();
    ASSERT_EQ(models.size(), 1u);
    EXPECT_EQ(models[0]->name(), "eva_0");
    // The page is on screen, so the equipped character's tile selected itself.
    ASSERT_TRUE(s.manager().currentItem);
    EXPECT_EQ(s.manager().currentItem.get(), s.characterTile("eva"));
}

// Off screen no tile selects itself: the model on show is the placeholder tile's, and the
// buttons describe it. A tile chosen before the start's model appears stays chosen.
TEST(StorePage, TheButtonsAlwaysDescribeTheItemTheyActOn) {
    {
        StoreFixture s(false);
        auto& panel = engine::createUiObject(s.w(), "CustomizePage", nullptr, {0, 0, 1920, 1080});
        // Unlike the panel of build(), which starts at alpha 1, this one starts at alpha 0. That
        // is what puts the page off screen, and why the panel is made here by hand.
        panel.addComponent<engine::FadeGroup>(0.0f, false, false);
        s.page = game::buildStorePage(s.w(), panel);
        s.c.run(1.5);
        EXPECT_EQ(s.manager().currentItem.get(), s.refs().placeholderContent.get());
        EXPECT_EQ(s.refs().placeholderContent->itemTypeAndKey(),
                  (std::pair<std::string, std::string>{"character", "eva"}));
        // The fourth flag is the equipped one: the preferences start with eva and skin 0, which is
        // exactly what the placeholder stands for.
        EXPECT_EQ(s.buttons(), (Buttons{false, false, false, true, false}));
        // The store closes and opens again on another model: the placeholder follows it.
        PrefKeys::set(s.w().prefs(), PrefKeys::SkinNumber, 2);
        s.manager().SpawnSelectedCharacter();
        // With skin number 0 the placeholder carried the plain character key "eva"; any other
        // number yields the skin key, here 2 giving "eva_2".
        EXPECT_EQ(s.refs().placeholderContent->itemTypeAndKey().second, "eva_2");
    }
    {
        StoreFixture s(false);
        auto& panel = engine::createUiObject(s.w(), "CustomizePage", nullptr, {0, 0, 1920, 1080});
        panel.addComponent<engine::FadeGroup>(0.0f, false, false);
        s.page = game::buildStorePage(s.w(), panel);
        // Time matters here: 0.3 seconds now, 0.4 in select() and 1.0 after it make 1.7. The
        // choice is thus made before the model appears at about one second and is checked after
        // it, when the start could have replaced it.
        s.c.run(0.3);
        auto* taiga = s.characterTile("taiga");
        s.select(*taiga);
        s.c.run(1.0);
        EXPECT_EQ(s.manager().currentItem.get(), taiga);
        EXPECT_EQ(s.buttons(), (Buttons{true, true, false, false, false}));
    }
}

TEST(StorePage, ANewPlayersTilesShowWhatTheyOwnAndWhatIsEquipped) {
    struct Case {
        const char* key;
        Buttons expect;
    };
    const Case cases[] = {
        {"eva", {false, false, false, true, false}},   // owned and equipped
        {"igor", {false, false, true, false, false}},  // owned: equip
        {"taiga", {true, true, false, false, false}},  // not owned: both prices
    };
    StoreFixture s;
    // All cases share one page, so each selection must also take away the buttons left by the
    // previous tile: going from igor to taiga has to close equip as well as open the two prices.
    for (const auto& c : cases) {
        auto* t = s.characterTile(c.key);
        ASSERT_TRUE(t) << c.key;
        s.select(*t);
        EXPECT_EQ(s.buttons(), c.expect) << c.key;
    }
    // These labels still describe the last tile selected, so taiga has to remain the last case.
    EXPECT_EQ(s.refs().normalCoin->text, "5000");  // taiga's prices, as the catalogue has them
    EXPECT_EQ(s.refs().premiumCoin->text, "100");
}

TEST(StorePage, ASkinOfACharacterNotOwnedAsksForTheCharacterFirst) {
    StoreFixture s;
    // The skin list is generated directly, without selecting taiga, so the only selection in this
    // test is that of the skin.
    s.manager().GenerateSkinUI(entryOf(s.manager(), "taiga"));
    s.c.run(0.5);
    auto* skin = s.tile(s.refs().skinScroolViewSpawn.get(), "taiga_1");
    ASSERT_TRUE(skin);
    s.select(*skin);
    auto b = s.buttons();
    EXPECT_TRUE(b.requireCharacter);
    EXPECT_FALSE(b.buyRegular);
    EXPECT_FALSE(b.buyPremium);
    // Hiding the fade is not enough: the button's own flag must be off too, or a click could still
    // reach a purchase that needs the character first.
    EXPECT_FALSE(s.refs().buyRegularButton->interactable);
}

TEST(StorePage, OnlyTheCurrenciesWithAPriceGetABuyButton) {
    struct Case {
        const char* dogtag;
        bool silver, premium;
    };
    const Case cases[] = {
        {"bronze", true, false},  // premium price 0
        {"ruby", false, true},    // silver price 0
        {"gold", true, true},
    };
    StoreFixture s;
    s.manager().GenerateDogTagUI();
    s.c.run(0.5);
    // A new player owns none of these tags, so the two buy buttons depend on the prices alone; a
    // price of 0 means that the currency is not offered, not that the tag is free.
    for (const auto& c : cases) {
        auto* t = s.tile(s.refs().ScroolViewSpawn.get(), c.dogtag);
        ASSERT_TRUE(t) << c.dogtag;
        s.select(*t);
        auto b = s.buttons();
        EXPECT_EQ(b.buyRegular, c.silver) << c.dogtag;
        EXPECT_EQ(b.buyPremium, c.premium) << c.dogtag;
        EXPECT_EQ(s.refs().dogtagBGImage->sprite, "dogtag_" + std::string(c.dogtag));
    }
}

TEST(StorePage, BuyingDwayneMakesHimOwnedWithHisBaseSkin) {
    StoreFixture s;
    // Dwayne costs 7500 silver, so 8000 covers him and leaves the 500 checked below.
    s.credit("silverCoin", 8000);
    auto* dwayne = s.characterTile("dwayne");
    ASSERT_TRUE(dwayne);
    s.select(*dwayne);
    s.manager().BuyCurrentItem("normal");
    s.c.run(0.5);
    // Silver purchases use the same BuyPremium call as premium ones; a count of 1 also shows that
    // one press sends one request.
    EXPECT_EQ(s.c.backend->calls("BuyFacet/BuyPremium"), 1);
    EXPECT_EQ(s.refs().purchaseInfo->text, message(s.w(), "purchaseSuccessful"));
    EXPECT_EQ(s.buttons(), (Buttons{false, false, true, false, false}));  // equip, not equipped
    const auto& p = s.player->playerProfile;
    EXPECT_EQ(p.obtainedCharacters.at("dwayne"), 1);
    // The purchase grants two entries, the character and skin 0 under its own key, "dwayne_0".
    EXPECT_EQ(p.obtainedSkins.at("dwayne_0"), 1);
    EXPECT_EQ(p.inGameMoney, 500);
    EXPECT_EQ(s.refs().storeRegularCoin->text, "500");
    // Comparing the profiles whole, as JSON, catches a field that was updated on one side only.
    EXPECT_EQ(contract::toJson(s.stored()), contract::toJson(p));
    s.c.run(2.5);  // the pop-up closes and lets input through again
    EXPECT_EQ(s.refs().purchasePopUp->alpha(), 0.0f);
    EXPECT_FALSE(s.refs().purchasePopUp->blocksInput);
}

TEST(StorePage, ARefusedPurchaseChangesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        const char* key;
        const char* buyType;
        std::function<void(StoreFixture&)> arrange;
        const char* family;
    };
    // Each case names the arrangement that makes the purchase fail and the message family expected
    // for it. The silver case is one coin short, 4999 against taiga's 5000. In the last case 500
    // premium coins easily cover the price of 100, so only the failed call can be the reason.
    const Case cases[] = {
        {"not enough silver", "taiga", "normal", [](StoreFixture& s) { s.credit("silverCoin", 4999); },
         "purchaseNoCurrency"},
        {"not enough premium", "mary", "premium", [](StoreFixture& s) { s.credit("premiumCoin", 199); },
         "purchaseNoCurrency"},
        {"no price on the server", "lily", "normal",
         [](StoreFixture& s) {
             s.credit("silverCoin", 20000);
             // This removes the price from the server's table only. The client loaded its
             // catalogue separately in the fixture's constructor, so the two sides now disagree
             // about lily.
             s.store->prices["character"].erase("lily");
         },
         "purchaseFailed"},
        {"the call fails", "taiga", "premium",
         [](StoreFixture& s) {
             s.credit("premiumCoin", 500);
             s.c.backend->failNext("BuyFacet/BuyPremium");
         },
         "purchaseFailed"},
    };
    for (const auto& c : cases) {
        // A fresh fixture for each case keeps credited coins, the erased price and the armed
        // failure from leaking into the next one.
        StoreFixture s;
        c.arrange(s);
        // arrange() credited coins after the page had started, so the labels are refreshed before
        // their texts are recorded as the state to preserve.
        s.manager().UpdateCurrencyVisual();
        auto* t = s.characterTile(c.key);
        ASSERT_TRUE(t) << c.what;
        s.select(*t);
        // Recorded after arrange() and the selection, so the credited coins belong to the state
        // that the refused purchase must leave untouched.
        const auto before = contract::toJson(s.player->playerProfile);
        const auto buttons = s.buttons();
        const std::string silver = s.refs().storeRegularCoin->text,
                          premium = s.refs().storePremiumCoin->text;

        s.manager().BuyCurrentItem(c.buyType);
        // No time has run since the purchase was requested: the pop-up must take input at once,
        // not when its fade has finished.
        EXPECT_TRUE(s.refs().purchasePopUp->blocksInput) << c.what;
        s.c.run(0.5);
        EXPECT_EQ(s.refs().purchaseInfo->text, message(s.w(), c.family)) << c.what;
        EXPECT_EQ(s.refs().purchasePopUp->alpha(), 1.0f) << c.what;
        EXPECT_EQ(contract::toJson(s.player->playerProfile), before) << c.what;
        // The client's earlier profile is also the right expectation for the server, because
        // credit() left both sides equal.
        EXPECT_EQ(contract::toJson(s.stored()), before) << c.what;
        EXPECT_EQ(s.buttons(), buttons) << c.what;
        EXPECT_EQ(s.refs().storeRegularCoin->text, silver) << c.what;
        EXPECT_EQ(s.refs().storePremiumCoin->text, premium) << c.what;
        s.c.run(2.5);
        EXPECT_EQ(s.refs().purchasePopUp->alpha(), 0.0f) << c.what;
        EXPECT_FALSE(s.refs().purchasePopUp->blocksInput) << c.what;
    }
}

TEST(StorePage, EquippingWritesTheChoiceTheMatchDressesFrom) {
    StoreFixture s;
    auto& prefs = s.w().prefs();
    // The skin is written straight into the client's profile and the server never hears of it.
    // That suffices here, as the tile's buttons and the equip step judge ownership by this copy.
    s.player->playerProfile.obtainedSkins["eva_1"] = 1;
    s.manager().GenerateSkinUI(entryOf(s.manager(), "eva"));
    s.c.run(0.5);
    auto* skin = s.tile(s.refs().skinScroolViewSpawn.get(), "eva_1");
    ASSERT_TRUE(skin);
    s.select(*skin);
    EXPECT_TRUE(s.buttons().equip);
    s.manager().EquipCurrentItem();
    s.c.run(0.4);
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::CharacterName), "eva");
    // The skin key is split into two preferences: "eva_1" becomes the character "eva" and the
    // number 1.
    EXPECT_EQ(PrefKeys::integer(prefs, PrefKeys::SkinNumber), 1);
    EXPECT_TRUE(s.buttons().equipped);

    s.select(*s.characterTile("igor"));
    // Equipping a character must also reset the skin number, or the 1 left by eva's skin would
    // carry over and dress igor in his skin 1.
    s.manager().EquipCurrentItem();
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::CharacterName), "igor");
    EXPECT_EQ(PrefKeys::integer(prefs, PrefKeys::SkinNumber), 0);

    // Not owned: nothing is equipped.
    s.select(*s.characterTile("lily"));
    s.manager().EquipCurrentItem();
    EXPECT_EQ(PrefKeys::text(prefs, PrefKeys::CharacterName), "igor");

    // A dog tag: the preference and the profile's card in memory, not on the server.
    s.player->playerProfile.obtainedPlayerCards["gold"] = 1;
    s.manager().GenerateDogTagUI();
    s.c.run(0.5);
    s.select(*s.tile(s.refs().ScroolViewSpawn.get(), "gold"));
    s.manager().EquipCurrentItem();
    // Dog tags are equipped by number, not by name: "gold" is 3, and the preference and the
    // profile must hold the same number.
    EXPECT_EQ(PrefKeys::integer(prefs, PrefKeys::DogtagNumber), 3);
    EXPECT_EQ(s.player->playerProfile.usedPlayerCard, 3);
    EXPECT_EQ(s.stored().usedPlayerCard, 0);
}

TEST(StorePage, ACharacterSpeaksAndOpensItsSkinsOnlyWithSoundOn) {
    struct Case {
        const char* sound;
        bool voice;
    };
    const Case cases[] = {{"on", true}, {"off", false}};
    for (const auto& c : cases) {
        StoreFixture s;
        PrefKeys::set(s.w().prefs(), PrefKeys::Sound, c.sound);
        // The skin list is emptied first so that tiles left from the page's start are not counted
        // as the result of selecting igor.
        s.manager().RemoveCurrentItems("skin");
        s.c.run(0.3);
        auto* speaker = s.manager().dialogueSpeaker.get();
        // The speaker may already have played something by now, so the test looks at the increase
        // and not at the count itself.
        int before = speaker->playCount();
        s.select(*s.characterTile("igor"));
        EXPECT_EQ(speaker->playCount() > before, c.voice) << c.sound;
        // Searching from position 0 only makes this a prefix test: the clip must begin with
        // "IgorVoice", whatever follows.
        if (c.voice) EXPECT_EQ(speaker->clip.rfind("IgorVoice", 0), 0u) << speaker->clip;
        auto skins = s.manager().tilesOf(s.refs().skinScroolViewSpawn.get());
        // With the sound on there is one tile for each of igor's skins; with it off the list stays
        // as empty as it was made above.
        EXPECT_EQ(skins.size(), c.voice ? entryOf(s.manager(), "igor").characterSkins.size() : 0u) << c.sound;
    }
}

TEST(StorePage, PageStartSavesAPlayerChangedByARace) {
    struct Case {
        bool changed;
        int saves;
    };
    for (const auto& c : {Case{true, 1}, Case{false, 0}}) {
        StoreFixture s(false);
        // The PlayerSave has to exist with its flag set before build(), because the page decides
        // at its start whether to save. This is why the fixture is created without a page.
        auto& save = s.w().createObject("PlayerSave").addComponent<PlayerSave>();
        save.isPlayerChanged = c.changed;
        s.build();
        EXPECT_EQ(s.c.backend->calls("SavePlayerFacet/SavePlayer"), c.saves) << c.changed;
    }
}

TEST(StorePage, AKeyTheGameDoesNotKnowIsShownAsEva) {
    struct Case {
        const char* key;
        int skin;
    };
    // The skin numbers 1 and 2 show that the number is dropped together with the unknown name:
    // "yakuza" with skin 1 must give "eva_0", not "eva_1".
    const Case cases[] = {{"yakuza", 1}, {"is_kadini", 0}, {"sporcu_erkek", 2}};
    for (const auto& c : cases) {
        StoreFixture s(false);
        PrefKeys::set(s.w().prefs(), PrefKeys::CharacterName, c.key);
        PrefKeys::set(s.w().prefs(), PrefKeys::SkinNumber, c.skin);
        s.build();
        s.c.run(0.5);
        auto models = s.manager().modelsOnShow();
        ASSERT_EQ(models.size(), 1u) << c.key;
        EXPECT_EQ(models[0]->name(), "eva_0") << c.key;
        auto* eva = s.characterTile("eva");
        s.select(*eva);
        // The buttons have to agree with the model on show: eva counts as equipped although the
        // preference was set to another key.
        EXPECT_TRUE(s.buttons().equipped) << c.key;
    }
}


TEST(StorePage, TheDescriptionSpeaksThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* title;
        const char* description;
    };
    const Case cases[] = {
        {"TR", "Taiga", "Gölgelerden gelen sessiz bir savaşçı."},
        {"GER", "Taiga", "Ein stiller Kämpfer aus den Schatten."},
        {"XX", "", ""},  // a code outside the seven shows no text
    };
    StoreFixture s;
    for (const auto& c : cases) {
        // The language changes while the page is open and the same tile is selected again, so the
        // text must be looked up at each selection. The last case follows the German one and
        // therefore also checks that the old text is cleared.
        PrefKeys::set(s.w().prefs(), PrefKeys::Language, c.language);
        s.select(*s.characterTile("taiga"));
        EXPECT_EQ(s.refs().titleDescription->text, c.title) << c.language;
        EXPECT_EQ(s.refs().description->text, c.description) << c.language;
    }
}

TEST(StorePage, OneSectionTabIsOnAtATime) {
    StoreFixture s;
    auto& tabs = *s.page.tabs;
    using Pick = void (CustomizeMenuManager::*)();
    // The order must match that of tabs.tabs, since the loop expects picks[i] to switch on the tab
    // at index i.
    const Pick picks[] = {&CustomizeMenuManager::CharackterOffBtn, &CustomizeMenuManager::SkinOffBtn,
                          &CustomizeMenuManager::AnimationOffBtn, &CustomizeMenuManager::DogtagOffBtn};
    for (int picked = 0; picked < 4; ++picked) {
        (tabs.*picks[picked])();
        // All four tabs are checked after each pick, not just the picked one: picking 1 must leave
        // "on" active at index 1 only and "off" active at 0, 2 and 3.
        for (int i = 0; i < 4; ++i) {
            const auto& tab = tabs.tabs[static_cast<std::size_t>(i)];
            EXPECT_EQ(tab.on->activeSelf(), i == picked) << "picked " << picked << ", tab " << i;
            EXPECT_EQ(tab.off->activeSelf(), i != picked) << "picked " << picked << ", tab " << i;
            // A tab may come without a list, in which case there is nothing to switch.
            if (tab.list)
                EXPECT_EQ(tab.list->activeSelf(), i == picked) << "picked " << picked << ", tab " << i;
        }
    }
}


// In the skin section a character's tile gives way to its skins: its buttons go with it rather
// than stay on screen acting on nothing.
TEST(StorePage, ButtonsLeaveWithTheTileTheyActOn) {
    StoreFixture s;
    // This section puts characters into the skin list, which is why taiga is looked up there and
    // not in the character list.
    s.manager().GenerateItemsUI("character-skin");
    s.c.run(0.1);  // before the equipped character's tile selects itself
    auto* taiga = s.tile(s.refs().skinScroolViewSpawn.get(), "taiga");
    ASSERT_TRUE(taiga);
    // The tile is removed as a result of its own selection, so the taiga pointer must not be used
    // after this call.
    s.select(*taiga);  // sound on: its skins replace the section's characters
    // The reference has to read as empty once its tile is gone; buttons left open would act on no
    // item.
    EXPECT_FALSE(s.manager().currentItem);
    EXPECT_EQ(s.buttons(), (Buttons{false, false, false, false, false}));
    EXPECT_FALSE(s.refs().buyRegularButton->interactable);
    EXPECT_TRUE(s.tile(s.refs().skinScroolViewSpawn.get(), "taiga_1"));
}


// What the page builds hands every reference the store reads, except the menu's own dog tag
// (the main page's, filled by the menu).
TEST(StorePage, TheBuilderFillsEveryReferenceOfThePage) {
    StoreFixture s;
    const auto& p = s.refs();
    // The names are there for the failure message. A reference added to the page needs its own row
    // here, as the loop cannot notice one that is not listed.
    const std::pair<const char*, bool> refs[] = {
        {"customizeFade", bool(p.customizeFade)},
        {"customizeDogTagFade", bool(p.customizeDogTagFade)},
        {"equipFade", bool(p.equipFade)},
        {"equippedFade", bool(p.equippedFade)},
        {"buyPremiumFade", bool(p.buyPremiumFade)},
        {"buyRegularFade", bool(p.buyRegularFade)},
        {"requireCharacterFade", bool(p.requireCharacterFade)},
        {"purchasePopUp", bool(p.purchasePopUp)},
        {"skinSelectionFade", bool(p.skinSelectionFade)},
        {"descriptionFade", bool(p.descriptionFade)},
        {"characterPageFade", bool(p.characterPageFade)},
        {"dogtagPageFade", bool(p.dogtagPageFade)},
        {"buyPremiumButton", bool(p.buyPremiumButton)},
        {"buyRegularButton", bool(p.buyRegularButton)},
        {"equipButton", bool(p.equipButton)},
        {"equippedbutton", bool(p.equippedbutton)},
        {"requireCharacterButton", bool(p.requireCharacterButton)},
        {"customizeSkinGoBack", bool(p.customizeSkinGoBack)},
        {"ScroolViewSpawn", bool(p.ScroolViewSpawn)},
        {"characterScroolViewSpawn", bool(p.characterScroolViewSpawn)},
        {"skinScroolViewSpawn", bool(p.skinScroolViewSpawn)},
        {"characterTile", bool(p.characterTile)},
        {"characterSkinTile", bool(p.characterSkinTile)},
        {"skinTile", bool(p.skinTile)},
        {"dogtagTile", bool(p.dogtagTile)},
        {"CharacterSpawnReference", bool(p.CharacterSpawnReference)},
        {"placeholderContent", bool(p.placeholderContent)},
        {"dogtagBGImage", bool(p.dogtagBGImage)},
        {"normalCoin", bool(p.normalCoin)},
        {"premiumCoin", bool(p.premiumCoin)},
        {"description", bool(p.description)},
        {"titleDescription", bool(p.titleDescription)},
        {"playerName", bool(p.playerName)},
        {"storeRegularCoin", bool(p.storeRegularCoin)},
        {"storePremiumCoin", bool(p.storePremiumCoin)},
        {"purchaseInfo", bool(p.purchaseInfo)},
    };
    for (const auto& [name, filled] : refs) EXPECT_TRUE(filled) << name;
    EXPECT_TRUE(s.manager().dialogueSpeaker);
    // Pressing the page's buttons reaches the selected tile.
    s.select(*s.characterTile("igor"));
    // The fixture starts with eva equipped, so reading "igor" afterwards shows that the click went
    // through the button to the equip step.
    s.refs().equipButton->click();
    EXPECT_EQ(PrefKeys::text(s.w().prefs(), PrefKeys::CharacterName), "igor");
}

}  // namespace
}  // namespace dv::testing
