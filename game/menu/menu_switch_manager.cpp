/*
 * Drives a start menu by switching whole groups on and off and fading buttons in one after
 * another. onStart sets the first state, PressButton and PressBackButton move between the main and
 * game groups, and the quit and nickname panels open and close independently of them. The choices
 * are handed to the race through the stored preferences. References that are not set are skipped.
 */
#include "game/menu/menu_switch_manager.h"

#include "engine/ui/fade_group.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"

namespace {
void setShown(const MenuSwitchManager::Object& o, bool shown) {
    if (auto* object = o.get()) object->setActive(shown);
}
void fadeIn(const MenuSwitchManager::Fade& fade, float delay) {
    if (auto* f = fade.get()) f->fadeTo(1, MenuSwitchManager::kFadeIn, delay);
}
}  // namespace

// The delays stagger the buttons; each fade takes 0.8 s, so the logo is done at 0.8 s and the
// settings button at 1.8 s.
void MenuSwitchManager::onStart() {
    setShown(MainMenuG, true);
    for (auto* o : {&GameMenuG, &GameMenuO, &QuitMenu, &NicknameMenu}) setShown(*o, false);
    fadeIn(logoImj, 0);
    fadeIn(startBtn, 0.5f);
    fadeIn(storeBtn, 0.7f);
    fadeIn(exitBtn, 0.9f);
    fadeIn(settingsBtn, 1.0f);
}

void MenuSwitchManager::PressButton() {
    setShown(GameMenuG, true);
    setShown(MainMenuG, false);
    fadeIn(Logo, 0.3f);
    fadeIn(quickMatchBtn, 0.5f);
    fadeIn(createGameBtn, 0.7f);
    fadeIn(backBtn, 0.9f);
    fadeIn(settingsBtn, 1.0f);
}

// Only switches the groups; the main buttons are not faded in again.
void MenuSwitchManager::PressBackButton() {
    setShown(MainMenuG, true);
    setShown(GameMenuO, false);
    setShown(GameMenuG, false);
}

void MenuSwitchManager::PressQuitButton() {
    setShown(QuitMenu, true);
}
void MenuSwitchManager::QuitExitPanel() {
    setShown(QuitMenu, false);
}
void MenuSwitchManager::OpenNicknameMenu() {
    setShown(NicknameMenu, true);
}
void MenuSwitchManager::QuitNickNameeMenu() {
    setShown(NicknameMenu, false);
}
void MenuSwitchManager::ExitGame() {
    world().app().requestQuit();
}

void MenuSwitchManager::StartGameLevel() {
    auto* field = world().find("KarakterIsmi");
    auto* text = field ? field->getComponent<dv::engine::Text>() : nullptr;
    // Stored before the load, while the field still exists to be read. A missing field or text
    // component stores an empty name and the race loads all the same.
    PrefKeys::set(world().prefs(), PrefKeys::PlayerName, text ? text->text : std::string());
    world().scenes().load("SampleScene1");
}

void MenuSwitchManager::SelectKadin() {
    PrefKeys::set(world().prefs(), PrefKeys::CharacterName, "is_kadini");
}
void MenuSwitchManager::SelectErkek() {
    PrefKeys::set(world().prefs(), PrefKeys::CharacterName, "sporcu_erkek");
}

void MenuSwitchManager::SelectYakuza() {
    PrefKeys::set(world().prefs(), PrefKeys::CharacterName, "yakuza");
    // The only one of the three choices that also writes a skin number.
    PrefKeys::set(world().prefs(), PrefKeys::SkinNumber, 1);
}
