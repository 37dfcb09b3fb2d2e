#pragma once
// One client world with the customization page built under a "CustomizePage" panel, a freshly
// registered player, and the in-process backend running the real BuyFacet over the price table
// dashvale-server builds from the shipped catalogue.
#include <string>

#include "engine/ui/fade_group.h"
#include "game/containers/player_container.h"
#include "game/scenes/store_page.h"
#include "game/store/content_prefab_reference.h"
#include "game/store/customize_manager.h"
#include "unit/account/account_fixture.h"

namespace dv::testing {

struct StoreFixture {
    explicit StoreFixture(bool buildPage = true);
    std::shared_ptr<MemoryStore> store = newStore();
    ClientWorld c{store};
    PlayerContainer* player = nullptr;
    game::StorePage page;

    engine::World& w() { return c.w(); }
    CustomizeManager& manager() { return *page.manager; }
    game::CustomizePageRefs& refs() { return page.manager->page(); }
    void build();

    // The tile of `key` (character key, skin key or dog-tag name) in a list; null when none.
    ContentPrefabReference* tile(engine::SceneObject* list, const std::string& key);
    ContentPrefabReference* characterTile(const std::string& key) {
        return tile(refs().characterScroolViewSpawn.get(), key);
    }
    // Selects the tile and lets its fades finish.
    void select(ContentPrefabReference& t);
    // Puts coins into the stored profile and takes that profile as the current player.
    void credit(const char* rewardType, int count);
    // The server's copy of the player.
    contract::PlayerProfile stored();

    // What the button fades show once settled (shown: open and taking input).
    static bool shown(const engine::Ref<engine::FadeGroup>& fade);
    struct Buttons {
        bool buyRegular, buyPremium, equip, equipped, requireCharacter;
        friend bool operator==(const Buttons&, const Buttons&) = default;
    };
    Buttons buttons();
};

std::ostream& operator<<(std::ostream& os, const StoreFixture::Buttons& b);

}  // namespace dv::testing
