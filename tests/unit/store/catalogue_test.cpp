// The shipped catalogue: what the store needs of it, and that its display prices are the
// server's price table.
#include <gtest/gtest.h>

#include "game/containers/language.h"
#include "game/networking/characters.h"
#include "game/store/store_catalogue.h"
#include "server/seed.h"

namespace dv::testing {
namespace {

// A failed load is recorded against the running test with the loader's reason but does not stop
// it: the caller still gets whatever the loader left in the catalogue. A test that indexes into
// the result therefore needs its own check on sizes.
game::StoreCatalogue shipped() {
    game::StoreCatalogue catalogue;
    std::string error;
    EXPECT_TRUE(game::loadStoreCatalogue(DV_DATA_DIR, catalogue, error)) << error;
    return catalogue;
}

void expectSevenLanguages(const CustomizeData::LocalizedText& text, const std::string& what) {
    // Checks each code of the cycle on its own, so one missing translation is reported with its
    // item and language while the other languages are still checked.
    for (auto code : Languages::kCycle)
        EXPECT_FALSE(CustomizeData::inLanguage(text, std::string(code)).empty()) << what << " in " << code;
}

TEST(StoreCatalogue, HoldsTheSixCharactersTheirSkinsAndTheDogTags) {
    auto catalogue = shipped();
    // This has to be fatal: the loop uses one index for both the catalogue and kCharacterKeys, and
    // a longer catalogue would read past the end of the keys. It also makes the order part of the
    // contract, since entry i must carry key i.
    ASSERT_EQ(catalogue.characters.size(), game::kCharacterKeys.size());
    for (std::size_t i = 0; i < catalogue.characters.size(); ++i) {
        const auto& c = catalogue.characters[i];
        EXPECT_EQ(c.characterName, game::kCharacterKeys[i]);
        EXPECT_EQ(c.itemType, "character");
        ASSERT_GE(c.characterSkins.size(), 3u) << c.characterName;  // the base skin and two more
        for (std::size_t n = 0; n < c.characterSkins.size(); ++n) {
            const auto& skin = c.characterSkins[n];
            // A skin's key is its character's key plus its position in the list, so eva's second
            // skin must be "eva_1" with number 1. The price table is looked up by this same key,
            // so a reordered skin list would break more than this test.
            EXPECT_EQ(skin.skinName, c.characterName + "_" + std::to_string(n));
            EXPECT_EQ(skin.skinNumber, static_cast<int>(n));
            EXPECT_EQ(skin.itemType, "skin");
            EXPECT_FALSE(skin.rarity.empty()) << skin.skinName;
            expectSevenLanguages(skin.titleDescription, skin.skinName);
            expectSevenLanguages(skin.description, skin.skinName);
        }
        EXPECT_FALSE(c.rarity.empty()) << c.characterName;
        expectSevenLanguages(c.titleDescription, c.characterName);
        expectSevenLanguages(c.description, c.characterName);
    }
    // Fatal because front() on an empty list is undefined.
    ASSERT_GE(catalogue.dogtags.size(), 6u);
    EXPECT_EQ(catalogue.dogtags.front().dogtagName, "standard");
    for (const auto& d : catalogue.dogtags) {
        EXPECT_EQ(d.itemType, "dogtag");
        EXPECT_FALSE(d.rarity.empty()) << d.dogtagName;
        expectSevenLanguages(d.titleDescription, d.dogtagName);
        expectSevenLanguages(d.description, d.dogtagName);
    }
}

// A tile never shows a price the server will not charge, and the server sells nothing the
// store does not show.
TEST(StoreCatalogue, DisplayPricesAreTheServersPrices) {
    auto catalogue = shipped();
    auto seed = server::builtInSeed();
    ASSERT_TRUE(seed.ok()) << seed.error();
    const auto& doc = seed->customizePrice;
    std::size_t items = 0;
    // Counts the item before looking it up, so an item the table lacks still enters the total
    // compared at the end. The ASSERT returns from this lambda only: the loops below carry on, and
    // every missing item gets its own failure.
    auto expectPrice = [&](const char* type, const std::string& key, int normal, int premium) {
        ++items;
        // Guards the lookups below: doc is a const reference, so indexing it cannot add a missing
        // key.
        ASSERT_TRUE(doc.contains(type) && doc[type].contains(key)) << type << " " << key;
        // A negative catalogue price counts as 0 here: -1 in the catalogue has to meet 0 in the
        // server's table.
        EXPECT_EQ(doc[type][key]["normal"].get<int>(), std::max(normal, 0)) << key;
        EXPECT_EQ(doc[type][key]["premium"].get<int>(), std::max(premium, 0)) << key;
    };
    for (const auto& c : catalogue.characters) {
        expectPrice("character", c.characterName, c.priceNormal, c.pricePremium);
        for (const auto& s : c.characterSkins) expectPrice("skin", s.skinName, s.priceNormal, s.pricePremium);
    }
    for (const auto& d : catalogue.dogtags)
        expectPrice("dogtag", d.dogtagName, d.priceNormal, d.pricePremium);
    // The other direction of the comparison. Each catalogue item was looked up above, so a table
    // with one extra skin shows up here as a sum one higher than the count.
    EXPECT_EQ(doc["character"].size() + doc["skin"].size() + doc["dogtag"].size(), items);
}

// The client takes the server's current table over the catalogue: an operator's change shows, and
// an item the server has no readable price for shows none (the server would refuse to sell it).
TEST(StoreCatalogue, TheServersCurrentPricesReplaceTheCataloguesOnEveryItem) {
    auto seed = server::builtInSeed();
    ASSERT_TRUE(seed.ok()) << seed.error();
    // The edits go into a copy, because `was` reads the prices from before them out of the seed.
    contract::Json table = seed->customizePrice;
    table["character"]["taiga"]["normal"] = 123;
    table["skin"]["eva_1"].erase("premium");
    table["dogtag"].erase("gold");
    // Digits in a text are not converted: the expected premium price is 0, not 250, while lily's
    // normal price stays.
    table["character"]["lily"]["premium"] = "250";
    auto catalogue = shipped();
    game::applyServerPrices(catalogue, table);
    const auto& seeded = seed->customizePrice;
    auto was = [&](const char* type, const char* key, const char* currency) {
        return seeded[type][key][currency].get<int>();
    };

    // Returns a reference into the catalogue, so it needs at least one character to fall back on
    // when the key is unknown. It reports with ADD_FAILURE because ASSERT macros cannot be used in
    // a function that returns a value.
    auto character = [&](const std::string& key) -> const CustomizeData::CharacterData& {
        for (const auto& c : catalogue.characters)
            if (c.characterName == key) return c;
        ADD_FAILURE() << "no " << key;
        return catalogue.characters.front();
    };
    struct Case {
        const char* what;
        int normal, premium;
        int wantNormal, wantPremium;
    };
    // The prices are copied into the table as it is built, so it has to come after
    // applyServerPrices; built earlier, it would hold the catalogue's own prices.
    const Case cases[] = {
        {"taiga, changed", character("taiga").priceNormal, character("taiga").pricePremium, 123,
         was("character", "taiga", "premium")},
        {"eva_1, no premium", character("eva").characterSkins[1].priceNormal,
         character("eva").characterSkins[1].pricePremium, was("skin", "eva_1", "normal"), 0},
        {"gold, not in the table", catalogue.dogtags[3].priceNormal, catalogue.dogtags[3].pricePremium, 0, 0},
        {"lily, a text for a price", character("lily").priceNormal, character("lily").pricePremium,
         was("character", "lily", "normal"), 0},
        {"mary, untouched", character("mary").priceNormal, character("mary").pricePremium,
         was("character", "mary", "normal"), was("character", "mary", "premium")},
    };
    // The gold case reads its tag by position, not by name. If the list were reordered, that case
    // would test another tag, and this check says so.
    ASSERT_EQ(catalogue.dogtags[3].dogtagName, "gold");
    for (const auto& c : cases) {
        EXPECT_EQ(c.normal, c.wantNormal) << c.what;
        EXPECT_EQ(c.premium, c.wantPremium) << c.what;
    }
}

TEST(StoreCatalogue, ABrokenCatalogueIsRefusedWithTheReason) {
    struct Case {
        const char* what;
        const char* json;
    };
    const Case cases[] = {
        {"not JSON", "{"},
        {"no dog tags", R"({"characters": []})"},
        {"a character without prices",
         R"({"characters": [{"characterName": "eva", "skinNumber": 0}], "dogtags": []})"},
        {"a dog tag out of index order",
         R"({"characters": [], "dogtags": [{"dogtagName": "gold", "dogtagIndex": 3, "priceNormal": 1, "pricePremium": 1}]})"},
    };
    for (const auto& c : cases) {
        // Fresh for every case: a reason left over from the case before would satisfy the check
        // that the error is not empty.
        game::StoreCatalogue catalogue;
        std::string error;
        EXPECT_FALSE(game::parseStoreCatalogue(c.json, catalogue, error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

}  // namespace
}  // namespace dv::testing
