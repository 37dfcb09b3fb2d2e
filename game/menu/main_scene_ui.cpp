// MainSceneUI: scene start, the button table, the settings and the back key.
#include "game/menu/main_scene_ui.h"

#include "engine/animation/animator.h"
#include "engine/audio/music_manager.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/translate_container.h"
#include "game/containers/language.h"
#include "game/containers/player_container.h"
#include "game/containers/preference_keys.h"
#include "game/containers/ui_sound.h"
#include "game/manager/rank_manager.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/menu_hooks.h"

namespace {
using dv::engine::FadeGroup;

FadeGroup* fadeOf(const dv::engine::Ref<FadeGroup>& ref) {
    return ref.get();
}

void setShown(const dv::engine::Ref<dv::engine::SceneObject>& object, bool shown) {
    // A reference that resolves to nothing is skipped, so one missing image does not stop the
    // others from being updated.
    if (auto* o = object.get()) o->setActive(shown);
}

// A null panel is ignored here and in hide, so callers can pass the result of fadeOf without
// checking it.
void show(FadeGroup* fade, float seconds, float delay = 0) {
    if (fade) fade->show(seconds, delay);
}

void hide(FadeGroup* fade, float seconds, float delay = 0) {
    if (fade) fade->hide(seconds, delay);
}

// A missing panel counts as fully transparent, so it can't pass BackKey's test for an opacity of
// exactly 1.
float opacity(const FadeGroup* fade) {
    return fade ? fade->alpha() : 0.0f;
}
}  // namespace

MainMenuUIContainer* MainSceneUI::ui() const {
    return MainMenuUIContainer::Shared(world());
}

// The names are matched against the message catalogue together with the parameter types, so
// renaming a method or changing its parameters means changing its catalogue row too.
void MainSceneUI::onCreate() {
    receive<"StartQueueSimultaneously", &MainSceneUI::StartQueueSimultaneously>();
    receive<"StopQueueSimultaneously", &MainSceneUI::StopQueueSimultaneously>();
}

void MainSceneUI::onStart() {
    if (!world().find("Player")) {
        // No persistent player: the login never ran in this world.
        world().scenes().load("OpeningScene");
        // Leaves before the settings are read, the music is scheduled or the task date is checked.
        return;
    }
    UpdateSettingsVisual();
    schedule<&MainSceneUI::PlayMusic>(0.5f);
    auto* c = ui();
    if (c)
        if (auto* cover = c->fadeObj.get()) cover->fadeTo(0, 1.0f, 0.5f);
    currentPage = "main";
    auto* player = PlayerContainer::Shared(world());
    // Needs both the container and the player; without either, the rank, name and coin texts stay
    // as the scene set them.
    if (c && player) {
        const auto& profile = player->playerProfile;
        if (auto* rank = c->playerRankInfo.get()) rank->text = std::to_string(profile.playerRank);
        if (auto* bar = c->rankProgressImage.get())
            if (auto* ranks = RankManager::Shared(world()))
                bar->setFillAmount(ranks->CalculateRankProgress());
        // The main page's name and coins, as the profile has them now.
        if (auto* name = c->mainPlayerName.get()) name->text = profile.nickname;
        if (auto* coins = c->playerRegularCoin.get()) coins->text = std::to_string(profile.inGameMoney);
        if (auto* coins = c->playerPremiumCoin.get()) coins->text = std::to_string(profile.premiumMoney);
    }
    // Asked even when the container or the player is missing, because the request goes through
    // MenuHooks and not through the menu's references.
    world().system<dv::game::MenuHooks>().TaskCheckDate();
}

void MainSceneUI::onFrame() {
    // The wait is summed from frame times, so three frames of 0.5 s bring a timer at 0 to 1.5. It
    // keeps counting without a container; only the text needs one.
    if (isStartedLooking) {
        waitTimer += clock().deltaTime();
        if (auto* c = ui())
            if (auto* timer = c->waitingTimer.get()) timer->text = dv::game::searchTimerText(waitTimer);
    }
    if (world().app().backKeyDown()) BackKey();
}

// Ids that need the container carry "&& c" in their test. Without a container they match no branch
// and, like an unknown id, only play the click.
void MainSceneUI::ButtonPressed(std::string buttonName) {
    auto* c = ui();
    const std::string& id = buttonName;
    if (id == "sound") {
        toggleSetting(PrefKeys::Sound.name);
        UpdateSettingsVisual();
    } else if (id == "music") {
        toggleSetting(PrefKeys::Music.name);
        // Must follow the toggle, since it applies the stored preference to the music.
        dv::game::applyMusicPreference(world());
        UpdateSettingsVisual();
    } else if (id == "vibration") {
        toggleSetting(PrefKeys::Vibration.name);
        UpdateSettingsVisual();
    } else if (id == "language") {
        nextLanguage();
    } else if (id == "settings" && c) {
        auto* page = c->SettingsPage.get();
        auto* pageFade = page ? page->getComponent<FadeGroup>() : nullptr;
        // A missing page or a page without a fade group counts as closed, so the button then takes
        // the opening branch.
        if (!pageFade || !pageFade->isOpen()) {
            UpdateSettingsVisual();
            show(fadeOf(c->settingsFade), kPanelFade);
            currentPage = "settings";
        } else {
            hide(fadeOf(c->settingsFade), kPanelFade);
            currentPage = "main";
        }
    } else if (id == "back_settings" && c) {
        hide(fadeOf(c->settingsFade), kPanelFade);
        currentPage = "main";
    } else if (id == "quit") {
        world().app().requestQuit();
    } else if (id == "quit-return" && c) {
        hide(fadeOf(c->quitFade), kPageFade);
        currentPage = "main";
    } else if (id == "friends" && c) {
        toggle(fadeOf(c->friendsFade), "friends");
    } else if (id == "tasks" && c) {
        toggle(fadeOf(c->tasksFade), "tasks");
    } else if (id == "dailyrewards" && c) {
        toggle(fadeOf(c->dailyRewardsFade), "dailyrewards");
    } else if (id == "watchearn" && c) {
        toggle(fadeOf(c->watchRewardFade), "watchearn");
    } else if (id == "customize_open") {
        openStore();
    } else if (id == "customize_close") {
        closeStore();
    } else if (id == "play") {
        // One id both starts and cancels the search; isStartedLooking decides which.
        if (isStartedLooking)
            cancelSearch();
        else
            startSearch();
    }
    // Comes last so the click obeys a setting changed by this same press: switching "Sound" from
    // "off" to "on" is heard, switching it off is silent.
    PlayTickSound();
}

// "off" becomes "on"; anything else "off".
void MainSceneUI::toggleSetting(std::string_view key) {
    // Changes only the stored text. The component's own copies and the on/off images stay old
    // until UpdateSettingsVisual runs, so callers follow up with it.
    auto& prefs = world().prefs();
    prefs.setString(key, prefs.getString(key) == "off" ? "on" : "off");
}

// A stored code outside the seven stores nothing and reloads no text.
void MainSceneUI::nextLanguage() {
    if (auto next = Languages::next(PrefKeys::text(world().prefs(), PrefKeys::Language))) {
        PrefKeys::set(world().prefs(), PrefKeys::Language, *next);
        ReloadTranslation();
    }
    UpdateSettingsVisual();
}

// Open (opacity exactly 1) is hidden; anything else, a panel still fading in too, is shown.
void MainSceneUI::toggle(FadeGroup* fade, std::string_view page) {
    // Without a panel currentPage is left alone, so the back key goes on acting for the page
    // before.
    if (!fade) return;
    if (fade->isOpen()) {
        fade->hide(kPanelFade);
        currentPage = "main";
    } else {
        fade->show(kPanelFade);
        // Names the panel opened last; other open panels are not hidden here.
        currentPage = std::string(page);
    }
}

void MainSceneUI::UpdateSettingsVisual() {
    auto& prefs = world().prefs();
    // Despite their names, these three hold the setting's text, and "on" means enabled.
    isMusicDisabled = PrefKeys::text(prefs, PrefKeys::Music);
    isSoundDisabled = PrefKeys::text(prefs, PrefKeys::Sound);
    isVibrationDisabled = PrefKeys::text(prefs, PrefKeys::Vibration);
    language = PrefKeys::text(prefs, PrefKeys::Language);
    auto* c = ui();
    // The four texts above are refreshed even without a container; only the images need it.
    if (!c) return;
    // Leaves one image of each pair active: "on" shows the first, and "off" or any other text
    // shows the second.
    auto pair = [](const auto& on, const auto& off, const std::string& value) {
        setShown(on, value == "on");
        setShown(off, value != "on");
    };
    pair(c->musicOn, c->musicOff, isMusicDisabled);
    pair(c->soundOn, c->soundOff, isSoundDisabled);
    pair(c->vibrationOn, c->vibrationOff, isVibrationDisabled);
    if (!Languages::isKnown(language)) return;  // the flags stay as they are
    // Pairs each stored code with its flag object. The codes must be spelled as stored, which
    // differs from some field names: "GER" belongs to languageDE and "PT" to languagePOR.
    const std::pair<const char*, const dv::engine::Ref<dv::engine::SceneObject>*> flags[] = {
        {"TR", &c->languageTR},   {"ENG", &c->languageENG}, {"FR", &c->languageFR},  {"GER", &c->languageDE},
        {"ITA", &c->languageITA}, {"SPA", &c->languageSPA}, {"PT", &c->languagePOR},
    };
    // With "FR" stored, languageFR is shown and the other six are hidden.
    for (const auto& [code, flag] : flags) setShown(*flag, language == code);
}

void MainSceneUI::ReloadTranslation() {
    // Runs before the hooks, so text that a connected manager writes during those calls is not
    // overwritten by the label pass.
    if (auto* labels = TranslateContainer::Shared(world())) labels->TranslateAll();
    auto& hooks = world().system<dv::game::MenuHooks>();
    hooks.TaskCheckDate();
    hooks.WatchRewardCheckDate();
    hooks.WatchRewardSetRewardVisuals();
}

void MainSceneUI::TaskCollectBridge(int taskNumber) {
    // The click comes before the request and does not depend on whether a reward is given.
    PlayTickSound();
    world().system<dv::game::MenuHooks>().TaskCollectReward(taskNumber);
}

void MainSceneUI::PlayTickSound() {
    auto* c = ui();
    // Falls back to a fixed clip name when there is no container to supply one.
    PlayAudio(c ? c->clickSound : std::string("Button_Click"));
}

void MainSceneUI::PlayAudio(std::string audioToSpawn) {
    dv::game::playUiSound(gameObject(), audioToSpawn, "ButtonAudio");
}

void MainSceneUI::PlayMusic() {
    auto& music = world().system<dv::engine::MusicManager>();
    // Adds the track only if the manager lacks it, so calling PlayMusic again makes no second
    // entry.
    if (!music.hasItem("MainTheme")) music.addItem("MainTheme");
    music.play("MainTheme", 1.0f, 0, true);
    // Applied after play, so the stored "Music" setting acts on the track just started.
    dv::game::applyMusicPreference(world());
}

// Closes a page by replaying its button through ButtonPressed, so the key and the button share one
// path, click included. From "main", one press shows the quit panel and the next hides it again.
void MainSceneUI::BackKey() {
    auto* c = ui();
    const std::string page = currentPage;
    if (page == "main") {
        if (c) show(fadeOf(c->quitFade), kPageFade);
        currentPage = "quit";
    } else if (page == "quit") {
        ButtonPressed("quit-return");
    } else if (page == "settings" || page == "tasks" || page == "dailyrewards" || page == "watchearn" ||
               page == "play") {
        // These page names double as button ids. For "play" this reaches the branch that cancels a
        // running search.
        ButtonPressed(page);
    } else if (page == "customize") {
        // The store closes by key only once fully faded in; at an opacity of 0.9 the press does
        // nothing.
        if (c && opacity(c->customizeFade.get()) == 1.0f) ButtonPressed("customize_close");
    }
    // "friends" and any other page: nothing.
}

void MainSceneUI::StartQueueSimultaneously(std::string raceRoomName) {
    // The room name is passed on even if a search is already running, while the check below keeps
    // that search from being started twice. The false marks this player as joining the room, not
    // making it.
    world().system<dv::game::MenuHooks>().PartyRaceRoom(raceRoomName, false);
    if (!isStartedLooking) beginSearch();
}

void MainSceneUI::StopQueueSimultaneously() {
    // An empty room name is how the party hears of a cancel.
    world().system<dv::game::MenuHooks>().PartyRaceRoom("", false);
    endSearch();
}
