/*
 * Fills a store tile from its catalogue record and, when the tile is pressed, points the page's
 * shared buttons, texts and preview at that record. A tile holds either a dog tag or a character
 * or skin, and isDogtag() decides which record the methods read. ItemSelected makes the tile the
 * manager's currentItem, through which the buy and equip presses come back to BuyContent and
 * EquipItem. Ownership is read from the player's profile and equipment from the preferences, so
 * SetPrices must run again after either changes. A purchase runs as a routine on the manager and
 * replaces the profile with the one the backend returns.
 */
#include "game/store/content_prefab_reference.h"

#include <cctype>

#include "contract/records.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/containers/player_container.h"
#include "game/containers/preference_keys.h"
#include "game/containers/voice_over_container.h"
#include "game/networking/characters.h"
#include "game/store/customize_manager.h"

namespace {
using dv::contract::PremiumBuyResponse;

// A missing key and a key whose value is not 1 both mean not owned.
bool ownedIn(const dv::contract::IntMap& map, const std::string& key) {
    auto it = map.find(key);
    return it != map.end() && it->second == 1;
}

// A button shown or hidden with a short fade; a hidden one takes no input.
void setShown(dv::engine::FadeGroup* fade, dv::engine::Button* button, bool shown) {
    if (fade) {
        if (shown)
            fade->show(ContentPrefabReference::kButtonFade);
        else
            fade->hide(ContentPrefabReference::kButtonFade);
    }
    // Input changes at once while the fade still runs, so a button on its way out can no longer be
    // pressed.
    if (button) button->interactable = shown;
}

// Null when there is no player container; isOwned and SetPrices then treat the player as owning
// nothing.
const dv::contract::PlayerProfile* profileOf(dv::engine::World& world) {
    auto* player = PlayerContainer::Shared(world);
    return player ? &player->playerProfile : nullptr;
}

// "igor" → "IgorVoice": the voice family of a character key.
std::string voiceFamily(const std::string& key) {
    std::string family = key;
    // The cast to unsigned char is needed because toupper is undefined for negative char values.
    // An empty key skips this step and gives just "Voice".
    if (!family.empty()) family[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(family[0])));
    return family + "Voice";
}
}  // namespace

void ContentPrefabReference::onStart() {
    playerLanguage = PrefKeys::text(world().prefs(), PrefKeys::Language);
    // The tile starts to appear after 0.35 s and takes 0.3 s, so it is fully visible about 0.65 s
    // after its start.
    if (auto* fade = gameObject().getComponent<dv::engine::FadeGroup>())
        fade->fadeTo(1.0f, kAppearFade, kAppearDelay);
    if (auto* button = gameObject().getComponent<dv::engine::Button>())
        button->onClick.add([this] { ItemSelected(); });
}

// Reads the preference at each call, so a language changed while the tile exists applies to its
// next description and voice line. playerLanguage keeps the value from the start.
std::string ContentPrefabReference::language() const {
    return PrefKeys::text(world().prefs(), PrefKeys::Language);
}

// The record must be assigned before this call, which reads the icons and the item type from it.
void ContentPrefabReference::LoadData(bool isSkinSection) {
    if (isDogtag()) {
        if (auto* icon = contentIcon.get()) icon->sprite = dogtagData.dogtagIcon;
        if (auto* rarity = contentRarity.get()) rarity->sprite = dogtagData.rarityLevelIcon;
        return;
    }
    // In the skin section a character is pictured by the last of its skins: with "igor_1" and
    // "igor_2" listed in that order, the tile shows the icon and rarity of "igor_2". Only the
    // picture changes; selection and prices still use the character's own record.
    const auto& shown = isSkinSection && !contentData.characterSkins.empty()
                            ? contentData.characterSkins.back()
                            : contentData;
    if (auto* icon = contentIcon.get()) icon->sprite = shown.characterIcon;
    if (auto* rarity = contentRarity.get()) rarity->sprite = shown.rarityLevelIcon;
    if (contentData.itemType == "character")
        schedule<&ContentPrefabReference::AutoSelectCharacter>(kAutoSelectDelay);
}

// A character tile selects itself when the page is on screen and its character is equipped.
void ContentPrefabReference::AutoSelectCharacter() {
    auto* manager = CustomizeManager::Shared(world());
    auto* page = manager ? manager->page().customizeFade.get() : nullptr;
    // Gives up if the manager or page is missing, or if the page is both fully transparent and not
    // interactable.
    if (!page || (page->alpha() <= 0 && !page->interactable)) return;
    // Compares the name alone, so the character's tile is selected even when one of its skins is
    // equipped.
    if (contentData.characterName == dv::game::equippedModel(world().prefs()).characterName) ItemSelected();
}

std::pair<std::string, std::string> ContentPrefabReference::itemTypeAndKey() const {
    if (isDogtag()) return {"dogtag", dogtagData.dogtagName};
    if (contentData.itemType == "character") return {"character", contentData.characterName};
    if (contentData.itemType == "skin") return {"skin", contentData.skinName};
    return {};
}

bool ContentPrefabReference::isOwned() const {
    const auto* p = profileOf(world());
    if (!p) return false;
    auto [type, key] = itemTypeAndKey();
    if (type == "character") return ownedIn(p->obtainedCharacters, key);
    if (type == "skin") return ownedIn(p->obtainedSkins, key);
    if (type == "dogtag") return ownedIn(p->obtainedPlayerCards, key);
    return false;
}

bool ContentPrefabReference::isEquipped() const {
    auto& prefs = world().prefs();
    if (isDogtag()) return dogtagData.dogtagIndex == PrefKeys::integer(prefs, PrefKeys::DogtagNumber);
    auto equipped = dv::game::equippedModel(prefs);
    // A character tile matches by name whatever skin is worn, while a skin tile must match the
    // number too. With "eva" and skin 2 equipped, the "eva" tile and her skin 2 report true and
    // her skin 1 reports false.
    if (contentData.characterName != equipped.characterName) return false;
    return contentData.itemType != "skin" || contentData.skinNumber == equipped.skinNumber;
}

void ContentPrefabReference::SetPrices() {
    auto* manager = CustomizeManager::Shared(world());
    if (!manager) return;
    auto& page = manager->page();
    const auto* p = profileOf(world());
    auto [type, key] = itemTypeAndKey();
    // This test comes before the ownership test: a skin such as "eva_1" asks for "eva" first,
    // whatever the player's skins are, and is not offered for sale until the character is owned.
    if (type == "skin" && (!p || !ownedIn(p->obtainedCharacters, contentData.characterName))) {
        setShown(page.requireCharacterFade.get(), page.requireCharacterButton.get(), true);
        setShown(page.buyRegularFade.get(), page.buyRegularButton.get(), false);
        setShown(page.buyPremiumFade.get(), page.buyPremiumButton.get(), false);
        return;
    }
    setShown(page.requireCharacterFade.get(), page.requireCharacterButton.get(), false);
    if (isOwned()) {
        bool equipped = isEquipped();
        setShown(page.equippedFade.get(), page.equippedbutton.get(), equipped);
        setShown(page.equipFade.get(), page.equipButton.get(), !equipped);
        setShown(page.buyRegularFade.get(), page.buyRegularButton.get(), false);
        setShown(page.buyPremiumFade.get(), page.buyPremiumButton.get(), false);
        return;
    }
    setShown(page.equipFade.get(), page.equipButton.get(), false);
    setShown(page.equippedFade.get(), page.equippedbutton.get(), false);
    // These catalogue prices only decide what is shown. With 500 silver and 0 premium, the silver
    // button appears with "500" and the premium button is hidden; with both at 0, neither buy
    // button is shown.
    int normal = isDogtag() ? dogtagData.priceNormal : contentData.priceNormal;
    int premium = isDogtag() ? dogtagData.pricePremium : contentData.pricePremium;
    if (normal > 0)
        if (auto* t = page.normalCoin.get()) t->text = std::to_string(normal);
    if (premium > 0)
        if (auto* t = page.premiumCoin.get()) t->text = std::to_string(premium);
    setShown(page.buyRegularFade.get(), page.buyRegularButton.get(), normal > 0);
    setShown(page.buyPremiumFade.get(), page.buyPremiumButton.get(), premium > 0);
}

void ContentPrefabReference::showDescription() {
    auto* manager = CustomizeManager::Shared(world());
    if (!manager) return;
    std::string code = language();
    const auto& title = isDogtag() ? dogtagData.titleDescription : contentData.titleDescription;
    const auto& body = isDogtag() ? dogtagData.description : contentData.description;
    // A language without an entry gives an empty text, which clears what the previous item left on
    // the page.
    if (auto* t = manager->page().titleDescription.get()) t->text = CustomizeData::inLanguage(title, code);
    if (auto* t = manager->page().description.get()) t->text = CustomizeData::inLanguage(body, code);
}

// A random line of the character's voice: Turkish when "Language" is "TR", English otherwise.
void ContentPrefabReference::playVoice() {
    auto* manager = CustomizeManager::Shared(world());
    auto* voices = VoiceOverContainer::Shared(world());
    auto* speaker = manager ? manager->dialogueSpeaker.get() : nullptr;
    if (!voices || !speaker) return;
    // Stopped before the new line is looked up, so a character without a matching clip is silent
    // instead of leaving the last voice running.
    speaker->stop();
    auto clip =
        voices->pick(voiceFamily(contentData.characterName), language() == "TR" ? "TR" : "ENG", random());
    if (!clip) return;
    speaker->clip = clip->clip;
    speaker->play();
}

void ContentPrefabReference::ItemSelected() {
    auto* manager = CustomizeManager::Shared(world());
    if (!manager) return;
    manager->playClick();
    SetPrices();
    showDescription();
    // From here BuyCurrentItem and EquipCurrentItem act on this tile.
    manager->currentItem = this;
    if (isDogtag()) {
        // A dog tag has no 3D model, so selection ends with its card and the model code below is
        // skipped.
        manager->showDogtagPreview(dogtagData.dogtagIndex);
        return;
    }
    manager->Spawn3DObject(contentData.characterName, contentData.skinNumber);
    if (auto* fade = manager->page().descriptionFade.get()) fade->fadeTo(1.0f, kDescriptionFade);
    if (PrefKeys::isOn(world().prefs(), PrefKeys::Sound) && contentData.itemType == "character") {
        if (auto* speaker = manager->dialogueSpeaker.get()) speaker->stop();
        manager->GenerateSkinUI(contentData);
        playVoice();
    }
}

void ContentPrefabReference::EquipItem() {
    auto* manager = CustomizeManager::Shared(world());
    if (manager) manager->playClick();
    // Ownership is tested here as well, not left to the state of the equip button.
    if (!isOwned()) return;
    auto& prefs = world().prefs();
    if (isDogtag()) {
        // The number is stored twice because it has two readers: isEquipped and UpdateDogTag use
        // the preference, while GenerateDogTagUI opens its preview from the profile. Writing just
        // one would make them disagree.
        PrefKeys::set(prefs, PrefKeys::DogtagNumber, dogtagData.dogtagIndex);
        if (auto* player = PlayerContainer::Shared(world()))
            player->playerProfile.usedPlayerCard = dogtagData.dogtagIndex;
        if (manager) manager->showDogtagPreview(dogtagData.dogtagIndex);
    } else {
        PrefKeys::set(prefs, PrefKeys::CharacterName, contentData.characterName);
        // A character tile resets the skin to 0. Otherwise, going from "eva" with skin 2 to "igor"
        // would keep the 2 and ask for a skin of "igor" that was not chosen.
        PrefKeys::set(prefs, PrefKeys::SkinNumber,
                      contentData.itemType == "skin" ? contentData.skinNumber : 0);
    }
    log().info("store", "equipped {} {}", itemTypeAndKey().first, itemTypeAndKey().second);
    // Runs after the preferences are written, since isEquipped reads them to swap the equip button
    // for the equipped one.
    SetPrices();
}

void ContentPrefabReference::BuyContent(std::string buyType) {
    auto* manager = CustomizeManager::Shared(world());
    if (!manager) return;
    manager->playClick();
    manager->showPurchaseMessage("purchaseContinues");
    if (auto* popUp = manager->page().purchasePopUp.get()) popUp->show(kPopUpFade);
    // The routine takes its own copies of the type and key, so it does not need the tile's records
    // while it waits for the backend.
    auto [type, key] = itemTypeAndKey();
    manager->runPurchase(PurchaseRoutine(std::move(buyType), std::move(type), std::move(key)));
}

// Runs on the manager: the tile may be gone when the answer comes.
dv::engine::Routine ContentPrefabReference::PurchaseRoutine(std::string buyType, std::string itemType,
                                                            std::string itemName) {
    // Once the call below suspends, this tile may be destroyed. The world and log are therefore
    // held in locals, and self is what later tells whether the tile still exists.
    auto& w = world();
    auto& log = w.log();
    dv::engine::Ref<ContentPrefabReference> self(this);
    auto backend = w.system<dv::game::AccountServices>().backend;
    // Failure is the starting assumption, and two answers replace it: Ok with a player, and too
    // little money. No backend, a failed call, an unreadable answer or an Ok without a player keep
    // this message.
    std::string message = "purchaseFailed";
    if (backend) {
        dv::contract::Json args{{"buyType", buyType}, {"itemType", itemType}, {"itemName", itemName}};
        auto answer = co_await backend->call("BuyFacet", "BuyPremium", std::move(args));
        auto record = answer.ok ? dv::contract::buyResponseFromJson(answer.result) : std::nullopt;
        if (!answer.ok) {
            log.error("store", "BuyPremium {} {} failed: {}", itemType, itemName,
                      dv::game::describeFailure(answer));
        } else if (!record) {
            log.error("store", "BuyPremium {} {}: unreadable answer", itemType, itemName);
        } else if (record->response == PremiumBuyResponse::Ok && record->player) {
            // The returned profile replaces the local one whole, bringing the new item and the new
            // balance together. Only the player is moved out of the record, so its response can
            // still be logged below.
            if (auto* player = PlayerContainer::Shared(w)) player->playerProfile = std::move(*record->player);
            message = "purchaseSuccessful";
        } else if (record->response == PremiumBuyResponse::InsufficentMoney) {
            message = "purchaseNoCurrency";
        }
        if (record)
            log.info("store", "BuyPremium {} {} ({}) answered {}", itemType, itemName, buyType,
                     static_cast<int>(record->response));
    } else {
        log.error("store", "BuyPremium {} {}: no backend", itemType, itemName);
    }
    auto* manager = CustomizeManager::Shared(w);
    // Without a manager there is no page to update, but the profile above has already been
    // replaced.
    if (!manager) co_return;
    manager->showPurchaseMessage(message);
    if (message == "purchaseSuccessful") {
        // The tile may have been removed while the purchase ran; the coins are refreshed in either
        // case.
        if (auto* tile = self.get()) tile->SetPrices();
        manager->UpdateCurrencyVisual();
    }
}
