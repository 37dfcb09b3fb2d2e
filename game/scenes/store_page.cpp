/*
 * Makes the customization page and connects it to the catalogue. Containers not yet in the world
 * are filled first, then the layout is built and its lists get grids, CustomizeManager receives
 * the data and the widget references, and the tabs and buttons are wired last. An empty section
 * change puts the page in charge of its own lists; with one given, the caller shows the lists and
 * the tabs only switch images. Tiles are not made here: the page references keep templates that
 * build one tile per call.
 */
#include "game/scenes/store_page.h"

#include "engine/audio/audio_source.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/ui_rect.h"
#include "game/containers/dogtag_container.h"
#include "game/containers/store_message_container.h"
#include "game/containers/voice_over_container.h"
#include "game/interface/placeholder_character_container.h"
#include "game/networking/match_data.h"
#include "game/scenes/layouts/store_layouts.h"
#include "game/store/content_prefab_reference.h"
#include "game/store/customize_manager.h"
#include "game/store/customize_menu_manager.h"
#include "game/store/store_catalogue.h"

namespace dv::game {

namespace {
using layout::Built;

// A tile: a pressable card that fades in when it starts, with its icon and rarity badge.
TileTemplate tileOf(std::string name, layout::TileLook look, float iconShare) {
    // Everything is captured by value because the template is stored and called long after tileOf
    // has returned. Each call makes a new tile under the given parent.
    return [name = std::move(name), look, iconShare](engine::World& world,
                                                     engine::SceneObject& parent) -> ContentPrefabReference& {
        auto& tile = engine::createUiObject(world, name, &parent, {0, 0, look.size.x, look.size.y});
        tile.addComponent<engine::Image>(std::string(), look.background);
        tile.addComponent<engine::Button>();
        tile.addComponent<engine::FadeGroup>(0.0f);
        // The icon is a square sized from the tile's width and centred across it: on a tile 200
        // wide with a share of 0.7 it is 140 wide and starts at 30.
        float icon = look.size.x * iconShare;
        auto& iconObject =
            engine::createUiObject(world, "Icon", &tile, {(look.size.x - icon) / 2, 15, icon, icon});
        // The badge is 40 wide and starts 50 before the tile's far edges, which leaves a margin of
        // 10 on both.
        auto& rarityObject =
            engine::createUiObject(world, "Rarity", &tile, {look.size.x - 50, look.size.y - 50, 40, 40});
        auto& iconImage = iconObject.addComponent<engine::Image>(std::string());
        // The pictures lie over the card, so they take no raycasts; otherwise they could catch
        // presses meant for the tile's button.
        iconImage.raycastTarget = false;
        auto& rarityImage = rarityObject.addComponent<engine::Image>(std::string());
        rarityImage.raycastTarget = false;
        auto& content = tile.addComponent<ContentPrefabReference>();
        // The returned reference points at the tile's own child images, so whoever fills the tile
        // can set icon and rarity without searching for them by name.
        content.contentIcon = &iconImage;
        content.contentRarity = &rarityImage;
        return content;
    };
}

// A cell is as large as the tile it holds, so look must be the one the list's tile template uses.
// Three columns of 200 with gaps of 20 need a list 640 wide.
void grid(engine::SceneObject& list, layout::TileLook look, int columns) {
    auto& g = list.addComponent<engine::GridLayout>();
    g.cellSize = look.size;
    g.spacing = {20, 20};
    g.constraint = engine::GridConstraint::FixedColumnCount;
    g.constraintCount = columns;
}

// A missing object and a missing component both give null, so one absent widget leaves its
// reference empty.
template <typename T>
T* part(const Built& ui, std::string_view name) {
    auto* o = ui.find(name);
    return o ? o->getComponent<T>() : nullptr;
}

// The containers the page reads, when the menu scene has not made them: the display models,
// the dog-tag pictures, the store messages and the voices.
void containers(engine::World& world, const StoreCatalogue& catalogue) {
    // A container that is already shared is left as it is, and its contents are not compared with
    // the catalogue.
    if (!PlaceholderCharacterContainer::Shared(world)) {
        auto& models =
            world.createObject("PlaceholderCharacterContainer").addComponent<PlaceholderCharacterContainer>();
        // Skins are appended in catalogue order to the list of their character; a character for
        // which listFor gives null is passed over.
        for (const auto& c : catalogue.characters)
            if (auto* list = models.listFor(c.characterName))
                for (const auto& skin : c.characterSkins) list->push_back(skin.skinName);
    }
    if (!DogtagContainer::Shared(world)) {
        auto& tags = world.createObject("DogtagContainer").addComponent<DogtagContainer>();
        // Pictures keep the catalogue's order, so dogtagList[2] belongs to the third dog tag.
        for (const auto& d : catalogue.dogtags) tags.dogtagList.push_back(d.dogtagIcon);
    }
    if (!StoreMessageContainer::Shared(world))
        world.createObject("StoreMessageContainer").addComponent<StoreMessageContainer>();
    if (!VoiceOverContainer::Shared(world))
        world.createObject("VoiceOverContainer").addComponent<VoiceOverContainer>();
}

// The store's part of the page's references; the menu's own (the page's fade when the menu has
// set it, the main page's dog tag, name and coins) stay as they are.
void fillRefs(CustomizePageRefs& p, const Built& ui, engine::SceneObject& parent) {
    auto fade = [&](std::string_view n) { return part<engine::FadeGroup>(ui, n); };
    auto button = [&](std::string_view n) { return part<engine::Button>(ui, n); };
    auto text = [&](std::string_view n) { return part<engine::Text>(ui, n); };
    auto* pageFade = parent.getComponent<engine::FadeGroup>();
    // The page's fade is chosen in order: one already set by the menu, then the parent's own, and
    // last a new group on "StorePage" created with 1.0.
    if (!p.customizeFade)
        p.customizeFade = pageFade ? pageFade : &ui["StorePage"].addComponent<engine::FadeGroup>(1.0f);
    p.customizeDogTagFade = fade("DogtagPreview");
    p.equipFade = fade("equipButton");
    p.equippedFade = fade("equippedbutton");
    p.buyPremiumFade = fade("buyPremiumButton");
    p.buyRegularFade = fade("buyRegularButton");
    p.requireCharacterFade = fade("requireCharacterButton");
    p.purchasePopUp = fade("purchasePopUp");
    p.skinSelectionFade = fade("SkinSelection");
    p.descriptionFade = fade("DescriptionPanel");
    p.characterPageFade = fade("CharacterPage");
    p.dogtagPageFade = fade("DogtagPage");
    p.buyPremiumButton = button("buyPremiumButton");
    p.buyRegularButton = button("buyRegularButton");
    p.equipButton = button("equipButton");
    p.equippedbutton = button("equippedbutton");
    p.requireCharacterButton = button("requireCharacterButton");
    p.customizeSkinGoBack = &ui["customizeSkinGoBack"];
    p.ScroolViewSpawn = &ui["ScroolViewSpawn"];
    p.characterScroolViewSpawn = &ui["characterScroolViewSpawn"];
    p.skinScroolViewSpawn = &ui["skinScroolViewSpawn"];
    // Templates are stored here, not tiles; each list makes its tiles by calling the one for its
    // kind.
    p.characterTile = characterTileTemplate();
    p.characterSkinTile = characterSkinTileTemplate();
    p.skinTile = skinTileTemplate();
    p.dogtagTile = dogtagTileTemplate();
    p.dogtagBGImage = part<engine::Image>(ui, "dogtagBGImage");
    p.normalCoin = text("normalCoin");
    p.premiumCoin = text("premiumCoin");
    p.description = text("description");
    p.titleDescription = text("titleDescription");
    p.playerName = text("playerName");
    // Layout name and field name differ for these two: the store's coin fields take
    // "playerRegularCoin" and "playerPremiumCoin", while "normalCoin" and "premiumCoin" above are
    // separate texts.
    p.storeRegularCoin = text("playerRegularCoin");
    p.storePremiumCoin = text("playerPremiumCoin");
    p.purchaseInfo = text("purchaseInfo");
}

// The tabs: on their own page they switch through CustomizeMenuManager (image and list); under the
// menu they ask the menu's section change (its fades show the lists) and follow it with their
// images. The animation tab has no section: it switches nothing.
void bindTabs(const Built& ui, CustomizeMenuManager& tabs, const SectionChange& sectionChange) {
    // One row per tab: the layout's button name, the category passed to the section change, the
    // method that switches the tab, and whether the menu has a section for it.
    struct Tab {
        const char* button;
        const char* category;
        void (CustomizeMenuManager::*select)();
        bool hasSection;
    };
    const Tab all[] = {{"CharacterTab", "character", &CustomizeMenuManager::CharackterOffBtn, true},
                       {"SkinTab", "skin", &CustomizeMenuManager::SkinOffBtn, true},
                       {"AnimationTab", "animation", &CustomizeMenuManager::AnimationOffBtn, false},
                       {"DogtagTab", "dogtag", &CustomizeMenuManager::DogtagOffBtn, true}};
    engine::Ref<CustomizeMenuManager> ref(&tabs);
    // The page's back button returns to the characters, as their tab does.
    ui.get<engine::Button>("customizeSkinGoBack").onClick.add([ref, sectionChange] {
        // The section change runs before the tab switches, in the same order as in the tab
        // handlers below. An empty function is skipped, and the tab then changes the list itself.
        if (sectionChange) sectionChange("character");
        if (auto* m = ref.get()) m->CharackterOffBtn();
    });
    for (const auto& t : all) {
        // Without a section change all four tabs follow their press. With one, the animation tab
        // still calls sectionChange("animation") but leaves the selected images alone, while
        // "skin" does both.
        bool follows = !sectionChange || t.hasSection;
        // The handler copies category and select out of the row, since the table is a local that
        // ends with this function.
        ui.get<engine::Button>(t.button).onClick.add(
            [ref, sectionChange, follows, category = std::string(t.category), select = t.select] {
                if (sectionChange) sectionChange(category);
                if (auto* m = ref.get(); m && follows) (m->*select)();
            });
    }
}
}  // namespace

TileTemplate characterTileTemplate() {
    return tileOf("CharacterTile", layout::kCharacterTileLook, 0.7f);
}
// Differs from skinTileTemplate only in the object's name: look and icon share are the same.
TileTemplate characterSkinTileTemplate() {
    return tileOf("CharacterSkinTile", layout::kSkinTileLook, 0.7f);
}
TileTemplate skinTileTemplate() {
    return tileOf("SkinTile", layout::kSkinTileLook, 0.7f);
}
// The dog tag's picture takes a larger share than the other tiles: on a card 160 wide it is 120,
// with 20 on either side.
TileTemplate dogtagTileTemplate() {
    return tileOf("DogtagTile", layout::kDogtagTileLook, 0.75f);
}

StorePage buildStorePage(engine::World& world, engine::SceneObject& parent,
                         const SectionChange& sectionChange) {
    auto& data = world.system<StoreData>();
    // A missing catalogue is logged but does not stop the build: the page is still made from
    // whatever data.catalogue holds.
    if (!data.loaded()) world.log().error("scene", "the store catalogue (data/catalogue.json) is not loaded");
    containers(world, data.catalogue);

    StorePage out;
    out.ui = layout::buildLayout(world, layout::storePageLayout(), "StoreLabels",
                                 layout::LabelLanguage::Preference, &parent);
    const Built& ui = out.ui;
    // The grids must use the looks of the tile templates that fill these lists. The general list
    // starts with the dog-tag cell size.
    grid(ui["characterScroolViewSpawn"], layout::kCharacterTileLook, 3);
    grid(ui["skinScroolViewSpawn"], layout::kSkinTileLook, 3);
    grid(ui["ScroolViewSpawn"], layout::kDogtagTileLook, 3);

    auto& root = world.createObject("CustomizeManager", &parent);
    auto& manager = root.addComponent<CustomizeManager>();
    manager.characterData = data.catalogue.characters;
    manager.dogtagData = data.catalogue.dogtags;
    // This is a reference into the manager, so fillRefs and the lines below write straight into
    // the page data it works with.
    auto& refs = manager.page();
    fillRefs(refs, ui, parent);
    manager.dialogueSpeaker =
        &world.createObject("DialogueSpeaker", &root).addComponent<engine::AudioSource>();
    auto& spot = world.createObject("CharacterSpawnReference", &root);
    spot.transform.setPosition(kStoreModelSpot);
    refs.CharacterSpawnReference = &spot;
    // This ContentPrefabReference sits on no tile and has no icon or rarity image set here. Its
    // type is already "character", and its object is switched off so it takes no part in the page.
    auto& placeholder = world.createObject("placeholderContent", &root);
    auto& content = placeholder.addComponent<ContentPrefabReference>();
    content.contentData.itemType = "character";
    placeholder.setActive(false);
    refs.placeholderContent = &content;
    out.manager = &manager;

    auto& tabs = root.addComponent<CustomizeMenuManager>();
    // Both arrays and tabs.tabs share one index, so their order must stay the same. Index 1 gives
    // "SkinTabOn", "SkinTabOff" and, when the page runs alone, the list "SkinSelection".
    const char* tabNames[] = {"Character", "Skin", "Animation", "Dogtag"};
    const char* lists[] = {"CharacterPage", "SkinSelection", "", "DogtagPage"};  // no animations yet
    for (std::size_t i = 0; i < 4; ++i) {
        std::string n = tabNames[i];
        // Under the menu its fades show the lists; the tabs only switch their images.
        auto* list = sectionChange ? nullptr : ui.find(lists[i]);
        tabs.tabs[i] = {&ui[n + "TabOn"], &ui[n + "TabOff"], list};
    }
    out.tabs = &tabs;
    bindTabs(ui, tabs, sectionChange);

    // The two layouts a section copies into the general list's grid, kept on hidden objects.
    auto layoutOf = [&](const char* name, layout::TileLook look) {
        auto& holder = world.createObject(name, &root);
        grid(holder, look, 3);
        holder.setActive(false);
        return holder.getComponent<engine::GridLayout>();
    };
    out.characterScrollSettings = layoutOf("characterScrollSettings", layout::kCharacterTileLook);
    out.dogtagScrollSettings = layoutOf("dogtagScrollSettings", layout::kDogtagTileLook);

    // Both purchases use the same method and differ only in the string. The capture refers to the
    // component itself, not to a local, so it outlasts this function, but the manager has to live
    // as long as these buttons.
    ui.get<engine::Button>("buyRegularButton").onClick.add([&manager] { manager.BuyCurrentItem("normal"); });
    ui.get<engine::Button>("buyPremiumButton").onClick.add([&manager] { manager.BuyCurrentItem("premium"); });
    ui.get<engine::Button>("equipButton").onClick.add([&manager] { manager.EquipCurrentItem(); });
    // The two notices (equipped, character required) answer a press with the click alone.
    for (const char* notice : {"equippedbutton", "requireCharacterButton"})
        ui.get<engine::Button>(notice).onClick.add([&manager] { manager.playClick(); });
    // All five start non-interactable, so on a freshly built page none can be pressed until it is
    // enabled.
    for (const char* b :
         {"buyRegularButton", "buyPremiumButton", "equipButton", "equippedbutton", "requireCharacterButton"})
        ui.get<engine::Button>(b).interactable = false;
    return out;
}

}  // namespace dv::game
