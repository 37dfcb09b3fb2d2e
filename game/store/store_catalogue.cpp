/*
 * Turns catalogue JSON into a StoreCatalogue and replaces its prices from a server table.
 * loadStoreCatalogue reads the file and passes the text to parseStoreCatalogue, which builds
 * records through characterEntry and dogtagEntry; both share commonFields. An absent descriptive
 * text becomes empty, while an absent name, price or number ends the whole parse.
 * applyServerPrices has to run after parsing, since a parse resets the catalogue and brings back
 * the file's prices.
 */
#include "game/store/store_catalogue.h"

#include <fmt/format.h>

#include "contract/json.h"
#include "engine/text_file.h"

namespace dv::game {

namespace {
using contract::Json;

// Keeps only string values: a code whose value is null or a number is skipped, and an absent or
// non-object field gives an empty result.
CustomizeData::LocalizedText localized(const Json& item, const char* field) {
    CustomizeData::LocalizedText out;
    if (!item.contains(field) || !item[field].is_object()) return out;
    for (const auto& [code, text] : item[field].items())
        if (text.is_string()) out[code] = text.get<std::string>();
    return out;
}

std::string textOf(const Json& item, const char* field) {
    return item.contains(field) && item[field].is_string() ? item[field].get<std::string>() : std::string();
}

// On failure `out` keeps its old value, so only the return value tells that the number is missing.
bool intOf(const Json& item, const char* field, std::int32_t& out) {
    auto v = contract::readInt32(item, field);
    if (!v) return false;
    out = *v;
    return true;
}

// The fields every record has: type, rarity, texts and prices; false when a price is missing.
template <typename Record>
bool commonFields(const Json& item, Record& out) {
    out.itemType = textOf(item, "itemType");
    out.rarity = textOf(item, "rarity");
    out.rarityLevelIcon = textOf(item, "rarityLevelIcon");
    out.titleDescription = localized(item, "titleDescription");
    out.description = localized(item, "description");
    return intOf(item, "priceNormal", out.priceNormal) && intOf(item, "pricePremium", out.pricePremium);
}

bool characterEntry(const Json& item, CustomizeData::CharacterData& out) {
    out.characterName = textOf(item, "characterName");
    out.skinName = textOf(item, "skinName");
    out.characterIcon = textOf(item, "characterIcon");
    // Skins pass through this check too, so each skin needs its own characterName, prices and
    // skinNumber.
    return commonFields(item, out) && !out.characterName.empty() && intOf(item, "skinNumber", out.skinNumber);
}

bool dogtagEntry(const Json& item, CustomizeData::DogtagData& out) {
    out.dogtagName = textOf(item, "dogtagName");
    out.dogtagIcon = textOf(item, "dogtagIcon");
    return commonFields(item, out) && !out.dogtagName.empty() && intOf(item, "dogtagIndex", out.dogtagIndex);
}
}  // namespace

bool parseStoreCatalogue(std::string_view text, StoreCatalogue& out, std::string& error) {
    // The last argument turns exceptions off: malformed text yields a discarded value, which then
    // fails is_object.
    Json doc = Json::parse(text, nullptr, false);
    if (!doc.is_object() || !doc.contains("characters") || !doc["characters"].is_array() ||
        !doc.contains("dogtags") || !doc["dogtags"].is_array()) {
        error = "the catalogue needs characters and dogtags lists";
        return false;
    }
    // From here a failure leaves the entries read so far in `out`, so callers must heed the
    // result.
    out = {};
    for (const auto& c : doc["characters"]) {
        CustomizeData::CharacterData entry;
        if (!characterEntry(c, entry)) {
            error = "a character entry is incomplete";
            return false;
        }
        // Skins are optional and go one level deep: a skin's own characterSkins list is not read.
        if (c.contains("characterSkins") && c["characterSkins"].is_array())
            for (const auto& s : c["characterSkins"]) {
                CustomizeData::CharacterData skin;
                // A character may lack a skinName but a skin may not, because applyServerPrices
                // looks up its price by that name.
                if (!characterEntry(s, skin) || skin.skinName.empty()) {
                    error = fmt::format("a skin entry of {} is incomplete", entry.characterName);
                    return false;
                }
                entry.characterSkins.push_back(std::move(skin));
            }
        out.characters.push_back(std::move(entry));
    }
    for (const auto& d : doc["dogtags"]) {
        CustomizeData::DogtagData tag;
        // The index must equal the number of tags already stored: after two tags the next needs
        // dogtagIndex 2, so a gap, duplicate or swap ends the parse.
        if (!dogtagEntry(d, tag) || tag.dogtagIndex != static_cast<std::int32_t>(out.dogtags.size())) {
            error = fmt::format("dog tag {} is incomplete or out of index order", out.dogtags.size());
            return false;
        }
        out.dogtags.push_back(std::move(tag));
    }
    return true;
}

namespace {
std::int32_t priceIn(const Json& table, const char* type, const std::string& name, const char* currency) {
    // Each level is checked first because operator[] on a const Json requires the key to exist.
    if (!table.is_object() || !table.contains(type) || !table[type].is_object() || !table[type].contains(name))
        return 0;
    return contract::readInt32(table[type][name], currency).value_or(0);
}

template <typename Record>
void priceFrom(const Json& table, const char* type, const std::string& name, Record& item) {
    // Each currency falls back on its own: a table entry with only "normal" at 300 gives 300 and
    // 0.
    item.priceNormal = priceIn(table, type, name, "normal");
    item.pricePremium = priceIn(table, type, name, "premium");
}
}  // namespace

void applyServerPrices(StoreCatalogue& catalogue, const Json& table) {
    for (auto& c : catalogue.characters) {
        priceFrom(table, "character", c.characterName, c);
        for (auto& skin : c.characterSkins) priceFrom(table, "skin", skin.skinName, skin);
    }
    for (auto& d : catalogue.dogtags) priceFrom(table, "dogtag", d.dogtagName, d);
}

bool loadStoreCatalogue(const std::filesystem::path& dataDir, StoreCatalogue& out, std::string& error) {
    auto text = engine::readTextFile(dataDir / "catalogue.json", kMaxCatalogueBytes);
    // A failed read returns before parsing, so `out` keeps its former contents.
    if (!text) {
        error = text.error();
        return false;
    }
    return parseStoreCatalogue(*text, out, error);
}

}  // namespace dv::game
