#pragma once
// ContentPrefabReference: one tile of the customization page (a character, a skin or a dog
// tag). Pressing it selects it: the buttons that apply (buy with silver or premium coins,
// equip, equipped, or the notice that the character is needed first), the description, the
// model or the card. Buying asks the backend's BuyPremium, which charges the server's price;
// equipping writes the preferences the match dresses the runner from.
#include <string>
#include <utility>

#include "engine/component.h"
#include "engine/routine.h"
#include "engine/ui/image.h"
#include "game/store/customize_data.h"

class ContentPrefabReference : public dv::engine::Component {
  public:
    static constexpr float kAutoSelectDelay = 0.5f;
    static constexpr float kAppearDelay = 0.35f;
    static constexpr float kAppearFade = 0.3f;
    static constexpr float kButtonFade = 0.3f;
    static constexpr float kDescriptionFade = 0.3f;
    static constexpr float kPopUpFade = 0.4f;
    static constexpr float kPopUpHold = 2.0f;     // the answer stays this long before fading
    static constexpr float kPopUpUnblock = 1.5f;  // the pop-up stops blocking input after this

    CustomizeData::CharacterData contentData;
    CustomizeData::DogtagData dogtagData;  // its itemType is "dogtag" on dog-tag tiles
    dv::engine::Ref<dv::engine::Image> contentIcon;
    dv::engine::Ref<dv::engine::Image> contentRarity;
    std::string playerLanguage;  // the "Language" preference, read when the tile starts

    void onStart() override;

    void LoadData(bool isSkinSection);
    void AutoSelectCharacter();
    void ItemSelected();
    void SetPrices();
    void EquipItem();
    void BuyContent(std::string buyType);

    bool isDogtag() const { return dogtagData.itemType == "dogtag"; }
    // The item's type and key as the store and the price table name it: ("character", "eva"),
    // ("skin", "eva_1"), ("dogtag", "gold"); empty texts for a tile with neither.
    std::pair<std::string, std::string> itemTypeAndKey() const;
    // Owned by the current player (the key is in the owned map of its type with value 1).
    bool isOwned() const;
    // Equipped: the character or skin the preferences name, or the dog tag "DogtagNumber" names.
    bool isEquipped() const;

  private:
    dv::engine::Routine PurchaseRoutine(std::string buyType, std::string itemType, std::string itemName);
    void showDescription();
    void playVoice();
    std::string language() const;
};
