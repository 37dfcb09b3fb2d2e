/*
 * Registers a shopper with the in-process backend and gives the store tests their repeated steps:
 * finding and selecting tiles, adding coins and reading which button fades are open. The
 * constructor sets the prices first, registers, keeps the returned profile on a PlayerContainer,
 * and fills the preferences and StoreData before any page is built. The tile and button helpers go
 * through page.manager, so they need build() or a manager assigned by the test. Coins go to the
 * stored document first and the client's profile is then read back from it, which keeps both
 * balances equal.
 */
#include "unit/store/store_fixture.h"

#include <gtest/gtest.h>

#include "engine/ui/ui_rect.h"
#include "game/containers/preference_keys.h"
#include "game/store/store_catalogue.h"
#include "server/facets/backend_platform.h"
#include "server/seed.h"

namespace dv::testing {

StoreFixture::StoreFixture(bool buildPage) {
    store->prices = server::builtInSeed()->customizePrice;
    c.signIn->authenticated = true;
    // The answer is read without running the world, so the backend has to reply within the call.
    auto answer =
        c.backend->call("LoginFacet", "Register",
                        Json{{"id", c.signIn->id}, {"nickname", "Shopper"}, {"gameVer", c.w().app().version}},
                        "proof:" + c.signIn->id);
    EXPECT_TRUE(answer.ready() && answer.value().ok);
    player = &w().createObject("Player").addComponent<PlayerContainer>();
    player->playerProfile = *contract::gameInfoFromJson(answer.value().result)->playerInfo;
    PrefKeys::fillInEmpty(w().prefs(), "English");  // what the login leaves: "eva" 0, sound on, "ENG"
    std::string error;
    EXPECT_TRUE(w().system<game::StoreData>().load(DV_DATA_DIR, error)) << error;
    if (buildPage) build();
}

void StoreFixture::build() {
    auto& panel = engine::createUiObject(w(), "CustomizePage", nullptr, {0, 0, 1920, 1080});
    panel.addComponent<engine::FadeGroup>(1.0f);
    page = game::buildStorePage(w(), panel);
    c.run(0.7);  // the page starts; its tiles fade in
}

ContentPrefabReference* StoreFixture::tile(engine::SceneObject* list, const std::string& key) {
    for (auto* t : manager().tilesOf(list)) {
        // Only the key is compared, not the item type; the first match in the list wins.
        auto [type, name] = t->itemTypeAndKey();
        if (name == key) return t;
    }
    return nullptr;
}

void StoreFixture::select(ContentPrefabReference& t) {
    t.ItemSelected();
    c.run(0.4);
}

void StoreFixture::credit(const char* rewardType, int count) {
    // Straight into the stored profile, as an operator's grant; the client then holds that profile.
    for (auto& [key, doc] : store->documents)
        if (doc["id"] == c.signIn->id) {
            // Any reward type other than "silverCoin" is credited as premium money.
            const char* field = std::string(rewardType) == "silverCoin" ? "inGameMoney" : "premiumMoney";
            doc[field] = doc[field].get<int>() + count;
            doc["_rev"] = doc["_rev"].get<std::int64_t>() + 1;
            player->playerProfile = *server::facets::profileFromStored(doc);
            return;
        }
    FAIL() << "no stored profile to credit";
}

contract::PlayerProfile StoreFixture::stored() {
    return *store->byId(c.signIn->id);
}

bool StoreFixture::shown(const engine::Ref<engine::FadeGroup>& fade) {
    // The exact comparison with 1.0 is deliberate: a fade still at 0.9 counts as not shown, so let
    // it finish first.
    return fade && fade->alpha() == 1.0f && fade->interactable && fade->blocksInput;
}

StoreFixture::Buttons StoreFixture::buttons() {
    auto& p = refs();
    return {shown(p.buyRegularFade), shown(p.buyPremiumFade), shown(p.equipFade), shown(p.equippedFade),
            shown(p.requireCharacterFade)};
}

std::ostream& operator<<(std::ostream& os, const StoreFixture::Buttons& b) {
    return os << "{silver " << b.buyRegular << ", premium " << b.buyPremium << ", equip " << b.equip
              << ", equipped " << b.equipped << ", requires character " << b.requireCharacter << "}";
}

}  // namespace dv::testing
