#pragma once
// CustomizeManager: drives the customization page of the main menu, the wardrobe and store in
// one. It builds the tiles of a section from the catalogue, shows the equipped model (or the
// selected tile's) with a dissolve, keeps the coin counts and the menu's dog tag, and saves the
// changed player when the page starts. Published as Shared when created.
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/component.h"
#include "engine/routine.h"
#include "game/menu/customize_page_refs.h"
#include "game/networking/characters.h"
#include "game/store/content_prefab_reference.h"
#include "game/store/customize_data.h"

class CustomizeManager : public dv::engine::Component {
  public:
    static constexpr float kSpawnDelay = 1.0f;       // page start → the equipped model appears
    static constexpr float kDogtagFadeDelay = 1.5f;  // page start → the menu's dog tag fades in
    static constexpr float kDogtagFade = 1.0f;
    static constexpr float kPanelFade = 0.5f;     // the skin-selection panel
    static constexpr float kSkinListWait = 0.2f;  // old skin tiles leave before the new come
    static constexpr float kTileFadeOut = 0.19f;
    static constexpr float kTileDestroy = 0.2f;

    std::vector<CustomizeData::CharacterData> characterData;  // display order
    std::vector<CustomizeData::DogtagData> dogtagData;        // by index
    dv::engine::Ref<ContentPrefabReference> currentItem;
    bool isInventoryChanged = false;  // not used
    dv::engine::Ref<dv::engine::AudioSource> dialogueSpeaker;
    std::string spawnedCharacterName;
    int spawnedCharacterSkin = 0;
    std::string clickSound = "Button_Click";  // the same click as the menu's buttons

    // The page's references: the menu's store group (MainMenuUIContainer) when the scene has a
    // menu, the manager's own otherwise (a page built on its own, as the store's tests do).
    dv::game::CustomizePageRefs& page();

    static CustomizeManager* Shared(dv::engine::World& world);
    void onCreate() override;
    void onStart() override;

    // "character" (the character section), "character-skin" (the skin section) or "skin".
    void GenerateItemsUI(const std::string& itemType);
    void GenerateSkinUI(const CustomizeData::CharacterData& character);
    void GenerateDogTagUI();
    // "character", "skin", or "dogtag"/"animation" (the general list).
    void RemoveCurrentItems(const std::string& itemType);
    void RemoveSpawnedCharacters();
    void CleanCurrentItem();
    void SpawnSelectedCharacter();
    // Page start: SpawnSelectedCharacter unless a tile was selected since.
    void SpawnAtStart();
    // The catalogue entry of a character (skin 0) or of one of its skins; null when none.
    const CustomizeData::CharacterData* entryOf(const std::string& characterName, int skinNumber) const;
    // Dissolves the models on show and lets that character's skin appear.
    void Spawn3DObject(const std::string& characterName, int skinNumber);
    void UpdateDogTag();
    void UpdateCurrencyVisual();
    // The page's buttons, passed on to the selected tile.
    void BuyCurrentItem(const std::string& buyType);
    void EquipCurrentItem();

    // Hides the buy, equip and equipped buttons and the required-character notice.
    void hideItemButtons();
    // The click sound, only when "Sound" is "on".
    void playClick();
    // The dog tag's picture and the player's nickname on the store's preview.
    void showDogtagPreview(int dogtagIndex);
    // The tiles of a list that are not on their way out.
    std::vector<ContentPrefabReference*> tilesOf(dv::engine::SceneObject* list) const;
    // The models on show (not those dissolving away).
    std::vector<dv::engine::SceneObject*> modelsOnShow() const;
    // The pop-up's message, its fade-out and the end of its input block (run here, not on the
    // tile, so a tile removed while a purchase is under way cannot leave the page blocked).
    void runPurchase(dv::engine::Routine purchase);
    void showPurchaseMessage(const std::string& family);

  private:
    dv::engine::Routine GenerateSkinRoutine(CustomizeData::CharacterData character);
    dv::engine::Routine ClosePopUpRoutine();
    ContentPrefabReference& makeTile(const dv::game::TileTemplate& tile, dv::engine::SceneObject& list);
    // Connects the menu's store slots (MenuHooks) to this page.
    void answerMenu();
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> shown_;
    dv::game::CustomizePageRefs ownPage_;
};
