/*
 * Runs the customization page: it fills the lists with tiles, shows the chosen model or dog tag,
 * and passes buy and equip presses to the selected tile. The menu calls in through the hooks set
 * by answerMenu, and the tiles through Shared. The shared state is currentItem, set by a pressed
 * tile or by the hidden placeholder, and the page's buttons act on it. Page elements are fetched
 * through page() when needed and tested before use, so an absent element skips its own step. Tiles
 * and models leave gradually, so tilesOf and shown_ leave out those already on their way.
 */
#include "game/store/customize_manager.h"

#include "engine/world.h"
#include "game/account/player_save.h"
#include "game/containers/dogtag_container.h"
#include "game/containers/player_container.h"
#include "game/containers/preference_keys.h"
#include "game/containers/store_message_container.h"
#include "game/interface/placeholder_character_container.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/menu_hooks.h"
#include "game/store/showcase_turn.h"
#include "game/track/renderer.h"
#include "game/track/small_components.h"

namespace {
// Ignores a null group, so callers can pass the result of get() without testing it.
void fadeTo(dv::engine::FadeGroup* fade, float alpha, float seconds, float delay = 0) {
    if (fade) fade->fadeTo(alpha, seconds, delay);
}

// A dog tag's picture (an index outside the catalogue keeps the old one) and the nickname.
void showDogtag(dv::engine::World& world, const std::vector<CustomizeData::DogtagData>& tags,
                dv::engine::Image* image, dv::engine::Text* name, int index) {
    if (image && index >= 0 && index < static_cast<int>(tags.size()))
        image->sprite = tags[static_cast<std::size_t>(index)].dogtagIcon;
    auto* player = PlayerContainer::Shared(world);
    if (name) name->text = player ? player->playerProfile.nickname : "";
}
}  // namespace

CustomizeManager* CustomizeManager::Shared(dv::engine::World& world) {
    return world.shared<CustomizeManager>().get();
}

void CustomizeManager::onCreate() {
    world().shared<CustomizeManager>() = this;
    answerMenu();
}

// Falls back to the manager's own set of references when there is no menu container, so callers
// receive a usable reference in both cases. They still have to test the elements inside it.
dv::game::CustomizePageRefs& CustomizeManager::page() {
    if (auto* menu = MainMenuUIContainer::Shared(world())) return *menu;
    return ownPage_;
}

// The menu asks for the store's work through its hooks; each slot reaches this page while it
// lives and does nothing once it is gone (the menu still records its requests).
void CustomizeManager::answerMenu() {
    auto& hooks = world().system<dv::game::MenuHooks>();
    // The hooks capture this reference by value instead of a bare pointer, because they can
    // outlive the manager.
    dv::engine::Ref<CustomizeManager> self(this);
    // Wraps a method without arguments as a hook; the items hook carries a type and so has its own
    // lambda above the others.
    auto call = [self](void (CustomizeManager::*method)()) {
        return [self, method] {
            if (auto* m = self.get()) (m->*method)();
        };
    };
    hooks.customizeGenerateItemsUI = [self](const std::string& type) {
        if (auto* m = self.get()) m->GenerateItemsUI(type);
    };
    hooks.customizeGenerateDogTagUI = call(&CustomizeManager::GenerateDogTagUI);
    hooks.customizeSpawnSelectedCharacter = call(&CustomizeManager::SpawnSelectedCharacter);
    hooks.customizeRemoveSpawnedCharacters = call(&CustomizeManager::RemoveSpawnedCharacters);
    hooks.customizeCleanCurrentItem = call(&CustomizeManager::CleanCurrentItem);
    hooks.customizeUpdateDogTag = call(&CustomizeManager::UpdateDogTag);
}

// The page starts with the main menu: coins, the character list, the menu's dog tag, the
// equipped model a second later, and a save when a race changed the player.
void CustomizeManager::onStart() {
    UpdateCurrencyVisual();
    GenerateItemsUI("character");
    UpdateDogTag();
    schedule<&CustomizeManager::SpawnAtStart>(kSpawnDelay);
    fadeTo(page().dogtagFade.get(), 1.0f, kDogtagFade, kDogtagFadeDelay);
    if (auto* save = PlayerSave::Shared(world())) save->SaveOnCustomizationStart();
}

void CustomizeManager::playClick() {
    if (!PrefKeys::isOn(world().prefs(), PrefKeys::Sound)) return;
    // Each click gets its own short-lived object, so quick clicks overlap instead of cutting each
    // other off. The object is destroyed after one second, which is the time the sound has to
    // play.
    auto& holder = world().createObject("ButtonAudio", &gameObject());
    holder.addComponent<dv::engine::AudioSource>(clickSound).play();
    world().destroy(holder, 1.0f);
}

// Calls the template without testing it, so callers must first check that the template and the
// list exist.
ContentPrefabReference& CustomizeManager::makeTile(const dv::game::TileTemplate& tile,
                                                   dv::engine::SceneObject& list) {
    return tile(world(), list);
}

// Leaves out tiles already waiting for destruction. Without that, a second removal during the fade
// would pick up the same tiles again. A null list gives an empty result.
std::vector<ContentPrefabReference*> CustomizeManager::tilesOf(dv::engine::SceneObject* list) const {
    std::vector<ContentPrefabReference*> out;
    if (!list) return out;
    for (auto* child : list->children())
        if (auto* tile = child->getComponent<ContentPrefabReference>();
            tile && !world().destroyPending(*tile))
            out.push_back(tile);
    return out;
}

// The type names a list, not the kind of tile in it: "skin" is the skin list beside the
// characters, while "dogtag" and "animation" share the general list. An unknown type leaves list
// null and removes nothing.
void CustomizeManager::RemoveCurrentItems(const std::string& itemType) {
    dv::engine::SceneObject* list = nullptr;
    if (itemType == "character")
        list = page().characterScroolViewSpawn.get();
    else if (itemType == "skin")
        list = page().skinScroolViewSpawn.get();
    else if (itemType == "dogtag" || itemType == "animation")
        list = page().ScroolViewSpawn.get();
    for (auto* tile : tilesOf(list)) {
        // Inactive tiles stay in the list.
        if (!tile->gameObject().activeSelf()) continue;
        if (currentItem.get() == tile) hideItemButtons();
        if (auto* fade = tile->gameObject().getComponent<dv::engine::FadeGroup>())
            fade->fadeTo(0.0f, kTileFadeOut);
        // Destruction is delayed so that the fade started above has time to show.
        world().destroy(tile->gameObject(), kTileDestroy);
    }
}

// The skin section replaces its tiles as the other sections do: opening it twice shows each
// character once.
void CustomizeManager::GenerateItemsUI(const std::string& itemType) {
    const dv::game::TileTemplate* tile = nullptr;
    dv::engine::SceneObject* list = nullptr;
    if (itemType == "character") {
        // Both lists are cleared, because the skins on show belong to a character chosen from the
        // tiles being replaced.
        RemoveCurrentItems("character");
        RemoveCurrentItems("skin");
        tile = &page().characterTile;
        list = page().characterScroolViewSpawn.get();
        fadeTo(page().skinSelectionFade.get(), 0.0f, kPanelFade);
    } else if (itemType == "character-skin") {
        RemoveCurrentItems("skin");
        tile = &page().characterSkinTile;
        list = page().skinScroolViewSpawn.get();
        fadeTo(page().skinSelectionFade.get(), 1.0f, kPanelFade);
    } else if (itemType == "skin") {
        // The skin section draws into the general list, whose removal name is "dogtag"; passing
        // "skin" here would clear the other list and leave these tiles to pile up.
        RemoveCurrentItems("dogtag");
        tile = &page().skinTile;
        list = page().ScroolViewSpawn.get();
        fadeTo(page().skinSelectionFade.get(), 0.0f, kPanelFade);
    }
    // Removal has already happened by now, so a known section with no template or list ends up
    // empty, while an unknown type changes nothing.
    if (!tile || !*tile || !list) return;
    for (const auto& entry : characterData) {
        auto& made = makeTile(*tile, *list);
        // Set before LoadData, which reads the record. The flag on the next line is true just for
        // "character-skin", where a tile is pictured by the character's last skin.
        made.contentData = entry;
        made.LoadData(itemType == "character-skin");
    }
}

// The selected tile is leaving: its buttons would act on nothing, so they go with it.
void CustomizeManager::hideItemButtons() {
    for (auto* fade : {page().buyRegularFade.get(), page().buyPremiumFade.get(), page().equipFade.get(),
                       page().equippedFade.get(), page().requireCharacterFade.get()})
        if (fade) fade->hide(ContentPrefabReference::kButtonFade);
    // The three buttons that buy or equip stop taking input at once, without waiting for the
    // fades.
    for (auto* button :
         {page().buyRegularButton.get(), page().buyPremiumButton.get(), page().equipButton.get()})
        if (button) button->interactable = false;
}

void CustomizeManager::GenerateSkinUI(const CustomizeData::CharacterData& character) {
    startRoutine(GenerateSkinRoutine(character));
}

// The character is taken by value because the routine waits: the tile that holds the original
// record may be destroyed before the loop reads the skins.
dv::engine::Routine CustomizeManager::GenerateSkinRoutine(CustomizeData::CharacterData character) {
    RemoveCurrentItems("skin");
    co_await dv::engine::wait(kSkinListWait);
    fadeTo(page().skinSelectionFade.get(), 0.0f, kPanelFade);
    // Looked up after the wait, not before it, because the list may have gone in the meantime.
    auto* list = page().skinScroolViewSpawn.get();
    if (!list || !page().characterTile) co_return;
    for (const auto& skin : character.characterSkins) {
        auto& made = makeTile(page().characterTile, *list);
        // A skin's record is a full entry with its own icon, so it uses the character template and
        // loads without the last-skin picture.
        made.contentData = skin;
        made.LoadData(false);
    }
}

void CustomizeManager::GenerateDogTagUI() {
    RemoveCurrentItems("dogtag");
    if (auto* back = page().customizeSkinGoBack.get()) back->setActive(true);
    fadeTo(page().skinSelectionFade.get(), 0.0f, kPanelFade);
    auto* player = PlayerContainer::Shared(world());
    // Opens on the card in the profile, or on number 0 without a player. It comes before the list
    // check, so the preview updates even when no tiles can be made.
    showDogtagPreview(player ? player->playerProfile.usedPlayerCard : 0);
    auto* list = page().ScroolViewSpawn.get();
    if (!list || !page().dogtagTile) return;
    for (const auto& entry : dogtagData) {
        auto& made = makeTile(page().dogtagTile, *list);
        made.dogtagData = entry;
        made.LoadData(false);
    }
}

void CustomizeManager::showDogtagPreview(int dogtagIndex) {
    showDogtag(world(), dogtagData, page().dogtagBGImage.get(), page().playerName.get(), dogtagIndex);
}

// Models that are dissolving are not included, since RemoveSpawnedCharacters drops them from
// shown_ as soon as it starts them.
std::vector<dv::engine::SceneObject*> CustomizeManager::modelsOnShow() const {
    std::vector<dv::engine::SceneObject*> out;
    for (const auto& ref : shown_)
        if (auto* model = ref.get()) out.push_back(model);
    return out;
}

// Starts the dissolve on models not already dissolving, then forgets them at once, so the next
// model can be added while the old ones are still leaving.
void CustomizeManager::RemoveSpawnedCharacters() {
    for (auto& ref : shown_)
        if (auto* model = ref.get())
            if (auto* dissolver = model->getComponent<ObjectDissolver>();
                dissolver && !dissolver->isDissolving)
                dissolver->StartDissolve();
    shown_.clear();
}

// Needed before SpawnSelectedCharacter can bring back a model for the same choice: while
// currentItem still matches the equipped character and skin, that method returns without spawning.
void CustomizeManager::CleanCurrentItem() {
    currentItem = nullptr;
}

void CustomizeManager::Spawn3DObject(const std::string& characterName, int skinNumber) {
    // The old model leaves first, so if the new one cannot be made the place stays empty instead
    // of showing a model that was not asked for.
    RemoveSpawnedCharacters();
    auto choice = dv::game::modelChoice(characterName, skinNumber);
    auto* models = PlaceholderCharacterContainer::Shared(world());
    auto* spot = page().CharacterSpawnReference.get();
    if (!models || !spot) return;
    auto* model = models->instantiate(choice.characterName, choice.skinNumber, spot->transform.position(),
                                      spot->transform.rotation());
    if (!model) {
        log().warning("store", "no model of {} skin {}", choice.characterName, choice.skinNumber);
        return;
    }
    // A new material for each model: the old one may still be dissolving while this one appears,
    // and a value set on a shared material would show on both.
    auto material = std::make_shared<dv::game::Material>();
    material->name = "Dissolve Material";
    material->floats["_Cutoff"] = 1.0f;
    model->addComponent<dv::game::Renderer>(material, true);
    model->addComponent<ObjectDissolver>().StartAppear();
    model->addComponent<ShowcaseTurn>();
    shown_.emplace_back(model);
}

// The start's model, unless the player has selected a tile in the meantime: the selection stays.
void CustomizeManager::SpawnAtStart() {
    // A character tile may have selected itself half a second after loading, in which case its
    // model is already on show and this does nothing.
    if (!currentItem) SpawnSelectedCharacter();
}

const CustomizeData::CharacterData* CustomizeManager::entryOf(const std::string& characterName,
                                                              int skinNumber) const {
    for (const auto& c : characterData) {
        if (c.characterName != characterName) continue;
        // Number 0 is the character's own entry and other numbers are looked up among its skins:
        // ("eva", 0) gives the "eva" record and ("eva", 2) the one in characterSkins numbered 2.
        // The pointer leads into characterData and is valid until that list changes; null means
        // the catalogue has no such entry.
        if (skinNumber == 0) return &c;
        for (const auto& skin : c.characterSkins)
            if (skin.skinNumber == skinNumber) return &skin;
    }
    return nullptr;
}

// The equipped character and skin; an empty choice is filled in as "eva" 0 first. The hidden
// placeholder tile becomes the selected item, with the catalogue's entry of the model, and the
// buttons follow it: the page's buttons always act on the item they describe.
void CustomizeManager::SpawnSelectedCharacter() {
    auto& prefs = world().prefs();
    if (PrefKeys::text(prefs, PrefKeys::CharacterName).empty()) {
        PrefKeys::set(prefs, PrefKeys::CharacterName, "eva");
        PrefKeys::set(prefs, PrefKeys::SkinNumber, 0);
    }
    auto choice = dv::game::equippedModel(prefs);
    // The equipped model is already the selected item, so neither the placeholder nor the model is
    // replaced. A selected dog tag does not count as a match.
    if (auto* item = currentItem.get(); item && !item->isDogtag() &&
                                        item->contentData.characterName == choice.characterName &&
                                        item->contentData.skinNumber == choice.skinNumber)
        return;
    spawnedCharacterName = choice.characterName;
    spawnedCharacterSkin = choice.skinNumber;
    if (auto* placeholder = page().placeholderContent.get()) {
        const auto* entry = entryOf(choice.characterName, choice.skinNumber);
        // Without a catalogue entry the placeholder starts from an empty record and receives the
        // name, number and type below. That is enough for the ownership and equipped tests, and
        // its zero prices keep the buy buttons hidden.
        placeholder->contentData = entry ? *entry : CustomizeData::CharacterData{};
        placeholder->contentData.characterName = choice.characterName;
        placeholder->contentData.skinNumber = choice.skinNumber;
        if (!entry) placeholder->contentData.itemType = "character";
        currentItem = placeholder;
        // Called once the record is complete, because the buttons are chosen from it.
        placeholder->SetPrices();
    }
    Spawn3DObject(choice.characterName, choice.skinNumber);
}

void CustomizeManager::UpdateDogTag() {
    // The menu's card follows the preference, while the store's preview follows the index it is
    // given, so looking at a tag does not change the menu.
    showDogtag(world(), dogtagData, page().mainDogTagImage.get(), page().mainPlayerName.get(),
               PrefKeys::integer(world().prefs(), PrefKeys::DogtagNumber));
}

void CustomizeManager::UpdateCurrencyVisual() {
    auto* player = PlayerContainer::Shared(world());
    // Without a player the counters keep their last texts.
    if (!player) return;
    const auto silver = std::to_string(player->playerProfile.inGameMoney);
    const auto premium = std::to_string(player->playerProfile.premiumMoney);
    auto& p = page();
    for (auto* t : {p.playerRegularCoin.get(), p.storeRegularCoin.get()})
        if (t) t->text = silver;
    for (auto* t : {p.playerPremiumCoin.get(), p.storePremiumCoin.get()})
        if (t) t->text = premium;
}

void CustomizeManager::BuyCurrentItem(const std::string& buyType) {
    // With nothing selected, or once the selected tile is destroyed, the press does nothing;
    // EquipCurrentItem behaves the same way.
    if (auto* item = currentItem.get()) item->BuyContent(buyType);
}

void CustomizeManager::EquipCurrentItem() {
    if (auto* item = currentItem.get()) item->EquipItem();
}

void CustomizeManager::showPurchaseMessage(const std::string& family) {
    auto* texts = StoreMessageContainer::Shared(world());
    const std::string* text =
        texts ? texts->text(family, PrefKeys::text(world().prefs(), PrefKeys::Language)) : nullptr;
    // A family without a text, or a missing message container, clears the line, so an earlier
    // purchase's message does not stay up.
    if (auto* info = page().purchaseInfo.get()) info->text = text ? *text : "";
}

void CustomizeManager::runPurchase(dv::engine::Routine purchase) {
    // The manager and purchase are passed as parameters instead of being captured. A coroutine
    // keeps its parameters in its own frame, but captures live in the lambda, which is a temporary
    // that ends with this statement while the routine may still be waiting.
    startRoutine([](CustomizeManager* self, dv::engine::Routine p) -> dv::engine::Routine {
        // The closing starts when the purchase routine has ended, whether it succeeded or failed,
        // so the countdown does not run while the backend is being asked.
        co_await std::move(p);
        co_await self->ClosePopUpRoutine();
    }(this, std::move(purchase)));
}

// After each answer the pop-up fades out after 2 s and lets input through after 1.5 s.
dv::engine::Routine CustomizeManager::ClosePopUpRoutine() {
    auto* popUp = page().purchasePopUp.get();
    if (!popUp) co_return;
    // The fade waits 2 s and takes 0.4 s, so the pop-up is gone after about 2.4 s, roughly 0.9 s
    // after it has stopped blocking input.
    popUp->fadeTo(0.0f, ContentPrefabReference::kPopUpFade, ContentPrefabReference::kPopUpHold);
    co_await dv::engine::wait(ContentPrefabReference::kPopUpUnblock);
    // Fetched again because the pop-up may have been destroyed during the wait.
    if (auto* p = page().purchasePopUp.get()) p->setFlags(false);
}
