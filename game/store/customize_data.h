#pragma once
// The store catalogue's records: one CharacterData per character and per skin, one DogtagData
// per dog tag (data/catalogue.json, read by store_catalogue.h). SkinData is declared and unused.
// Titles and descriptions are kept in the seven languages; the page shows the player's.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace CustomizeData {

// Language code → text; a code with no entry shows "".
using LocalizedText = std::map<std::string, std::string, std::less<>>;

inline const std::string& inLanguage(const LocalizedText& text, const std::string& code) {
    static const std::string kNone;
    auto it = text.find(code);
    return it == text.end() ? kNone : it->second;
}

struct CharacterData {
    std::string characterName;  // "igor", "eva", "taiga", "dwayne", "mary" or "lily"
    std::string characterIcon;  // sprite keys of the tile's icon and rarity badge
    std::string rarityLevelIcon;
    std::string rarity;
    LocalizedText titleDescription;
    LocalizedText description;
    std::string itemType;  // "character" or "skin"
    std::string skinName;  // "igor_1": the key in obtainedSkins and in the server's price table
    std::int32_t skinNumber = 0;
    std::int32_t priceNormal = 0;               // silver coins; 0 or less: not sold for silver
    std::int32_t pricePremium = 0;              // premium coins; 0 or less: not sold for premium coins
    bool hasBought = false;                     // not used by the store
    std::vector<CharacterData> characterSkins;  // a character's skins, in display order
};

struct DogtagData {
    std::string dogtagName;  // the key in obtainedPlayerCards and in the price table
    std::string dogtagIcon;  // the card picture
    std::string rarityLevelIcon;
    std::string rarity;
    LocalizedText titleDescription;
    LocalizedText description;
    std::string itemType;          // "dogtag" on dog-tag tiles
    std::int32_t dogtagIndex = 0;  // its number: the index in the catalogue and in DogtagContainer
    std::int32_t priceNormal = 0;
    std::int32_t pricePremium = 0;
    bool hasBought = false;
};

struct SkinData {
    std::string characterName;
    std::string characterIcon;
    std::string rarityLevelIcon;
    LocalizedText titleDescription;
    LocalizedText description;
    std::string itemType;
    std::int32_t skinNumber = 0;
    std::int32_t priceNormal = 0;
    std::int32_t pricePremium = 0;
    bool hasBought = false;
};

}  // namespace CustomizeData
