#include "game/match/pause_menu.h"

#include "engine/application.h"
#include "engine/world.h"
#include "game/account/player_save.h"
#include "game/account/scene_loader.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/containers/preference_keys.h"
#include "game/match/network_initiate.h"
#include "services/net/network.h"

namespace {
// "off" becomes "on"; anything else "off".
void toggle(dv::engine::Preferences& prefs, const PrefKeys::Key& key) {
    PrefKeys::set(prefs, key, PrefKeys::text(prefs, key) == "off" ? "on" : "off");
}

// A toggle shows its "on" object and hides its "off" one exactly when the value is "on".
void showToggle(const std::string& value, dv::engine::SceneObject* on, dv::engine::SceneObject* off) {
    if (on) on->setActive(value == "on");
    if (off) off->setActive(value != "on");
}

// Hides an open page, shows a closed one (over kFade); returns whether it was open.
bool flip(dv::engine::FadeGroup* page) {
    if (!page) return false;
    bool open = page->isOpen();
    if (open)
        page->hide(PauseMenu::kFade);
    else
        page->show(PauseMenu::kFade);
    return open;
}
}  // namespace

GameplayInterfaceContainer* PauseMenu::ui() const {
    return GameplayInterfaceContainer::Shared(world());
}

PauseMenu* PauseMenu::Shared(dv::engine::World& world) {
    return world.shared<PauseMenu>().get();
}

void PauseMenu::onCreate() {
    world().shared<PauseMenu>() = this;
    currentPage = "main";
}

// The back key closes the top page: the settings panel from "main" or "settings", the quit window
// from "quit".
void PauseMenu::onFrame() {
    if (!world().app().backKeyDown()) return;
    if (currentPage == "main" || currentPage == "settings")
        ButtonPressed("settings");
    else if (currentPage == "quit")
        ButtonPressed("quit");
}

void PauseMenu::ButtonPressed(std::string buttonName) {
    auto& prefs = world().prefs();
    auto* u = ui();
    if (buttonName == "settings") {
        auto* page = u ? u->settingsFade.get() : nullptr;
        if (!page || !page->isOpen()) UpdateSettingsVisual();
        currentPage = flip(page) ? "main" : "settings";
    } else if (buttonName == "music") {
        toggle(prefs, PrefKeys::Music);
        if (auto* match = NetworkInitiate::Shared(world())) match->applyMusicSetting();
        UpdateSettingsVisual();
    } else if (buttonName == "sound") {
        toggle(prefs, PrefKeys::Sound);
        UpdateSettingsVisual();
    } else if (buttonName == "vibration") {
        toggle(prefs, PrefKeys::Vibration);
        UpdateSettingsVisual();
    } else if (buttonName == "quit") {
        currentPage = flip(u ? u->quitWindowFade.get() : nullptr) ? "settings" : "quit";
    } else if (buttonName == "leave") {
        leaveRace();
    }
    if (u) PlayAudio(u->clickSound);
}

void PauseMenu::UpdateSettingsVisual() {
    auto& prefs = world().prefs();
    isMusicDisabled = PrefKeys::text(prefs, PrefKeys::Music);
    isSoundDisabled = PrefKeys::text(prefs, PrefKeys::Sound);
    isVibrationDisabled = PrefKeys::text(prefs, PrefKeys::Vibration);
    auto* u = ui();
    if (!u) return;
    showToggle(isMusicDisabled, u->musicOn.get(), u->musicOff.get());
    showToggle(isSoundDisabled, u->soundOn.get(), u->soundOff.get());
    showToggle(isVibrationDisabled, u->vibrationOn.get(), u->vibrationOff.get());
}

// Through the scene's button-audio template, under this object.
void PauseMenu::PlayAudio(std::string audioToSpawn) {
    if (auto* u = ui()) u->PlayAudio(gameObject(), audioToSpawn);
}

// The loading cover comes up over the race; the match room and its texts go, so nothing starts
// or spawns while the race is left.
void PauseMenu::leaveRace() {
    log().info("pause", "leaving the race for the menu");
    if (auto* u = ui()) {
        if (auto* cover = u->loadingFade.get()) {
            cover->fadeTo(1, kFade);
            cover->blocksInput = true;
        }
        if (auto* quit = u->quitWindowFade.get()) quit->fadeTo(0, kFade);
    }
    if (auto* match = NetworkInitiate::Shared(world())) {
        if (auto* text = match->roomStatus.get()) world().destroy(text->gameObject());
        if (auto* text = match->playerCount.get()) world().destroy(text->gameObject());
        world().destroy(*match);
    }
    startRoutine(LoadMainMenu());
}

dv::engine::Routine PauseMenu::LoadMainMenu() {
    co_await dv::engine::wait(kLeaveAfter);
    if (auto* save = PlayerSave::Shared(world())) save->sceneToLoad = "Menu";
    auto& net = world().system<dv::services::net::Network>();
    // The others lose this runner at once, not when the relay notices the player has gone.
    if (auto* runner = NetworkInitiate::localPlayer(world()).get()) net.destroy(*runner);
    net.leaveRoom();
    co_await dv::engine::wait(kLoadAfter);
    auto loaded = dv::game::loadLoadingScene(world());
    co_await dv::engine::until(loaded);
}
