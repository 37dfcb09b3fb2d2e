#pragma once
// The main menu's store group: what the store's components need of the customization page (its
// fades, buttons, lists, tile templates, texts and pictures). MainMenuUIContainer is one, so the
// menu and the store read the same references; buildStorePage fills the store's part of it from
// the page it builds. The menu owns the group, the store (a folder above) fills and reads it:
// ContentPrefabReference is only named here.
#include <functional>

#include "engine/audio/audio_source.h"
#include "engine/object.h"
#include "engine/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ContentPrefabReference;

namespace dv::game {

// Makes one tile under `parent` (a list object) and answers its ContentPrefabReference.
using TileTemplate = std::function<ContentPrefabReference&(engine::World&, engine::SceneObject& parent)>;

struct CustomizePageRefs {
    template <typename T>
    using R = engine::Ref<T>;

    // Fades: the page, the menu's dog tag and the store's dog-tag preview, the buttons, the
    // purchase pop-up, the skin-selection panel, the description and the two section pages.
    R<engine::FadeGroup> customizeFade, dogtagFade, customizeDogTagFade;
    R<engine::FadeGroup> equipFade, equippedFade, buyPremiumFade, buyRegularFade, requireCharacterFade;
    R<engine::FadeGroup> purchasePopUp, skinSelectionFade, descriptionFade, characterPageFade, dogtagPageFade;

    R<engine::Button> buyPremiumButton, buyRegularButton, equipButton, equippedbutton, requireCharacterButton;
    R<engine::SceneObject> customizeSkinGoBack;  // the page's back button

    // The lists: general (the skin section's characters, the dog tags), characters, skins.
    R<engine::SceneObject> ScroolViewSpawn, characterScroolViewSpawn, skinScroolViewSpawn;
    TileTemplate characterTile, characterSkinTile, skinTile, dogtagTile;
    R<engine::SceneObject> CharacterSpawnReference;  // where the model on show stands
    R<ContentPrefabReference> placeholderContent;    // the hidden tile of the equipped model

    R<engine::Image> dogtagBGImage;           // the store's dog-tag preview
    R<engine::Image> mainDogTagImage;         // the menu's dog tag
    R<engine::Text> normalCoin, premiumCoin;  // the buy buttons' prices
    R<engine::Text> description, titleDescription;
    R<engine::Text> playerName, mainPlayerName;  // the nickname on the preview and on the menu's tag
    R<engine::Text> playerRegularCoin, playerPremiumCoin;  // the coin counts on the main page
    R<engine::Text> storeRegularCoin, storePremiumCoin;    // ... and on the store's coin bar
    R<engine::Text> purchaseInfo;                          // the pop-up's message
};

}  // namespace dv::game
