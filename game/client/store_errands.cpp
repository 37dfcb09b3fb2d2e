// Errands for buying, equipping and choosing in the store. Each presses what a player would (the
// menu's store button, a tile, the page's buy and equip buttons) only once a press would reach it,
// reads what the page then shows, and gives up with the reason a player would see.
#include <fmt/format.h>

#include <memory>

#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/client/errands.h"
#include "game/client/pilot_input.h"
#include "game/containers/preference_keys.h"
#include "game/containers/store_message_container.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/store/customize_manager.h"

namespace dv::game {

namespace {
using engine::World;

constexpr double kErrandLimit = 30;    // game seconds an errand may take before it gives up
constexpr double kButtonsSettle = 1;   // a selected tile's buttons have faded in or out by then

// The game time an errand started at, so each can give up after kErrandLimit.
struct Timer {
    double start = -1;
    double elapsed(World& w) {
        double now = w.clock().gameTime();
        if (start < 0) start = now;
        return now - start;
    }
};

// Where a store errand of several presses is: its stage, when that stage began, and when the
// errand gave up waiting.
struct PageSteps {
    Timer timer;
    int stage = 0;
    double at = 0;
    void advance(World& w, int next) {
        stage = next;
        at = w.clock().gameTime();
    }
    double inStage(World& w) const { return w.clock().gameTime() - at; }
    // True (with the reason) once the errand has taken kErrandLimit.
    bool outOfTime(World& w, const std::string& doing, std::string& failure);
};

bool settledOpen(const engine::Ref<engine::FadeGroup>& fade) {
    auto* f = fade.get();
    return f && f->isOpen() && f->interactable;
}

// The store page with its character section on screen (the menu's page is "customize").
bool storeOnScreen(World& w) {
    auto* menu = w.findComponent<MainSceneUI>();
    auto* ui = MainMenuUIContainer::Shared(w);
    return menu && ui && menu->currentPage == "customize" && settledOpen(ui->customizeFade) &&
           settledOpen(ui->characterPageFade);
}

ContentPrefabReference* tileIn(World& w, engine::SceneObject* list, const std::string& key) {
    auto* manager = CustomizeManager::Shared(w);
    if (!manager) return nullptr;
    for (auto* tile : manager->tilesOf(list))
        if (tile->itemTypeAndKey().second == key) return tile;
    return nullptr;
}

bool inCatalogue(World& w, const std::string& character) {
    auto* manager = CustomizeManager::Shared(w);
    if (!manager) return false;
    for (const auto& c : manager->characterData)
        if (c.characterName == character) return true;
    return false;
}

std::string textOf(const engine::Ref<engine::Text>& t) {
    return t.get() ? t->text : std::string();
}

std::string storeMessage(World& w, const char* family) {
    auto* texts = StoreMessageContainer::Shared(w);
    const std::string* text = texts ? texts->text(family, PrefKeys::text(w.prefs(), PrefKeys::Language)) : nullptr;
    return text ? *text : std::string();
}

// What the page shows for the selected tile, in a player's words.
std::string buttonsShown(World& w) {
    auto* ui = MainMenuUIContainer::Shared(w);
    if (!ui) return "no store page";
    std::string out;
    auto add = [&](const engine::Ref<engine::FadeGroup>& fade, const std::string& what) {
        if (!settledOpen(fade)) return;
        if (!out.empty()) out += ", ";
        out += what;
    };
    add(ui->buyRegularFade, "buy for " + textOf(ui->normalCoin) + " silver");
    add(ui->buyPremiumFade, "buy for " + textOf(ui->premiumCoin) + " premium");
    add(ui->equipFade, "equip");
    add(ui->equippedFade, "equipped");
    add(ui->requireCharacterFade, "character required");
    return out.empty() ? "no buttons" : out;
}

bool PageSteps::outOfTime(World& w, const std::string& doing, std::string& failure) {
    if (timer.elapsed(w) <= kErrandLimit) return false;
    failure = fmt::format("{} took too long (the page shows {})", doing, buttonsShown(w));
    return true;
}

// The menu's main page on screen.
bool mainPageOnScreen(World& w) {
    auto* menu = w.findComponent<MainSceneUI>();
    auto* ui = MainMenuUIContainer::Shared(w);
    return menu && ui && menu->currentPage == "main" && settledOpen(ui->mainFade);
}

// Presses `button` while the menu is on `fromPage` until `arrived`; `name` takes no argument.
std::optional<Errand> makePageSwitch(std::string_view name, const char* fromPage, const char* button,
                                     bool (*arrived)(World&), const char* whyNot, const std::string& arg,
                                     std::string& error) {
    if (!arg.empty()) {
        error = fmt::format("{} takes no argument", name);
        return std::nullopt;
    }
    auto timer = std::make_shared<Timer>();
    return Errand([timer, fromPage, button, arrived, whyNot](World& w, std::string& failure) {
        if (arrived(w)) return ErrandStep::Done;
        auto* menu = w.findComponent<MainSceneUI>();
        if (menu && menu->currentPage == fromPage) pilot::tapIfReachable(w, w.find(button));
        if (timer->elapsed(w) < kErrandLimit) return ErrandStep::Working;
        failure = whyNot;
        return ErrandStep::Failed;
    });
}

// "open-store": presses the menu's store button and waits for the character section.
std::optional<Errand> makeOpenStore(const std::string& arg, std::string& error) {
    return makePageSwitch("open-store", "main", "CustomizeButton", storeOnScreen,
                          "the store did not open (the store button could not be pressed)", arg, error);
}

// "close-store": presses the page's close button and waits for the main page.
std::optional<Errand> makeCloseStore(const std::string& arg, std::string& error) {
    return makePageSwitch("close-store", "customize", "CustomizeCloseButton", mainPageOnScreen,
                          "the store did not close (its close button could not be pressed)", arg, error);
}

// Selects the character's tile on the open store page, then moves on to stage `next`; Failed
// with the reason when it cannot be pressed.
ErrandStep selectCharacter(World& w, const std::string& key, PageSteps& steps, int next, std::string& failure) {
    if (!storeOnScreen(w)) {
        failure = "the store is not open";
        return ErrandStep::Failed;
    }
    if (!inCatalogue(w, key)) {
        failure = "the store sells no character " + key;
        return ErrandStep::Failed;
    }
    auto* ui = MainMenuUIContainer::Shared(w);
    auto* tile = tileIn(w, ui->characterScroolViewSpawn.get(), key);
    if (tile && pilot::tapIfReachable(w, &tile->gameObject())) steps.advance(w, next);
    return ErrandStep::Working;
}

// "buy:CHARACTER[:premium]": selects the character's tile, presses the silver (or premium) buy
// button and waits for the pop-up's answer. A refusal fails with the pop-up's text and what the
// tile shows afterwards.
std::optional<Errand> makeBuy(const std::string& arg, std::string& error) {
    auto colon = arg.find(':');
    std::string key = arg.substr(0, colon);
    std::string currency = colon == std::string::npos ? "silver" : arg.substr(colon + 1);
    if (key.empty() || (currency != "silver" && currency != "premium")) {
        error = "buy needs a character key, then optionally :premium";
        return std::nullopt;
    }
    struct State : PageSteps {  // stages: 0 select, 1 press buy, 2 the answer, 3 the tile settles
        std::string answer;
    };
    auto s = std::make_shared<State>();
    bool premium = currency == "premium";
    return Errand([s, key, premium](World& w, std::string& failure) {
        auto* ui = MainMenuUIContainer::Shared(w);
        if (s->outOfTime(w, "buying " + key, failure)) return ErrandStep::Failed;
        switch (s->stage) {
            case 0: return selectCharacter(w, key, *s, 1, failure);
            case 1: {
                auto* button = premium ? ui->buyPremiumButton.get() : ui->buyRegularButton.get();
                if (button && pilot::tapIfReachable(w, &button->gameObject())) {
                    w.log().info("autopilot", "buying {} for {} {} coins", key,
                                 textOf(premium ? ui->premiumCoin : ui->normalCoin), premium ? "premium" : "silver");
                    s->advance(w, 2);
                    return ErrandStep::Working;
                }
                if (s->inStage(w) < kButtonsSettle) return ErrandStep::Working;
                failure = fmt::format("{} cannot be bought with {} coins: the page shows {}", key,
                                      premium ? "premium" : "silver", buttonsShown(w));
                return ErrandStep::Failed;
            }
            case 2: {
                std::string shown = textOf(ui->purchaseInfo);
                if (shown.empty() || shown == storeMessage(w, "purchaseContinues")) return ErrandStep::Working;
                s->answer = shown;
                s->advance(w, 3);
                return ErrandStep::Working;
            }
            default:
                if (s->inStage(w) < kButtonsSettle) return ErrandStep::Working;
                if (s->answer == storeMessage(w, "purchaseSuccessful")) return ErrandStep::Done;
                failure = fmt::format("the store refused {}: \"{}\"; the page shows {}, coins shown {}", key,
                                      s->answer, buttonsShown(w), textOf(ui->storeRegularCoin));
                return ErrandStep::Failed;
        }
    });
}

// "equip:CHARACTER[:SKIN]": selects the character's tile (and, for a skin, that skin's tile in the
// skins list the selection opens), presses equip and waits for the equipped indicator.
std::optional<Errand> makeEquip(const std::string& arg, std::string& error) {
    auto colon = arg.find(':');
    std::string key = arg.substr(0, colon);
    int skin = 0;
    if (colon != std::string::npos) {
        std::string number = arg.substr(colon + 1);
        if (number.empty() || number.size() > 2 || number.find_first_not_of("0123456789") != std::string::npos) {
            error = "equip needs a character key, then optionally :SKIN (a skin number)";
            return std::nullopt;
        }
        skin = std::stoi(number);
    }
    if (key.empty()) {
        error = "equip needs a character key";
        return std::nullopt;
    }
    // Stages: 0 select the character, 1 select the skin, 2 press equip, 3 wait for the indicator.
    auto s = std::make_shared<PageSteps>();
    std::string skinKey = fmt::format("{}_{}", key, skin);
    return Errand([s, key, skin, skinKey](World& w, std::string& failure) {
        auto* ui = MainMenuUIContainer::Shared(w);
        if (s->outOfTime(w, "equipping " + skinKey, failure)) return ErrandStep::Failed;
        switch (s->stage) {
            case 0: return selectCharacter(w, key, *s, skin == 0 ? 2 : 1, failure);
            case 1: {
                auto* tile = tileIn(w, ui->skinScroolViewSpawn.get(), skinKey);
                if (tile && pilot::tapIfReachable(w, &tile->gameObject())) {
                    s->advance(w, 2);
                    return ErrandStep::Working;
                }
                if (s->inStage(w) < 2 * kButtonsSettle) return ErrandStep::Working;
                failure = fmt::format("no skin {} in the skins list of {} (is the sound off?)", skinKey, key);
                return ErrandStep::Failed;
            }
            case 2:
                if (s->inStage(w) < kButtonsSettle) return ErrandStep::Working;
                if (settledOpen(ui->equippedFade)) return ErrandStep::Done;
                if (pilot::tapIfReachable(w, w.find("equipButton"))) {
                    s->advance(w, 3);
                    return ErrandStep::Working;
                }
                failure = fmt::format("{} cannot be equipped: the page shows {}", skinKey, buttonsShown(w));
                return ErrandStep::Failed;
            default:
                if (settledOpen(ui->equippedFade)) return ErrandStep::Done;
                return ErrandStep::Working;
        }
    });
}
}  // namespace

std::vector<ErrandKind> storeErrandKinds() {
    return {
        {"open-store", "open-store    presses the menu's store button and waits for the store", makeOpenStore},
        {"close-store", "close-store   closes the store back to the menu's main page", makeCloseStore},
        {"buy", "buy:KEY[:premium]  buys the character KEY with silver (or premium) coins in the open store",
         makeBuy},
        {"equip", "equip:KEY[:SKIN]   equips the owned character KEY (at skin SKIN) in the open store", makeEquip},
    };
}

}  // namespace dv::game
