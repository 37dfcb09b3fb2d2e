/*
 * Switches the main menu between its seven panels and opens the social pages. The page buttons all
 * end in showOnly, which keeps one panel visible at a time; the social and daily award panels lie
 * outside that group and keep their state when the page changes. The address buttons go through
 * openPage, which ignores an empty address.
 */
#include "game/menu/menu_ui_manager.h"

#include "engine/ui/fade_group.h"
#include "engine/world.h"

namespace {
void fadeIn(const MenuUImanager::Fade& fade, float delay) {
    if (auto* f = fade.get()) f->fadeTo(1, MenuUImanager::kFadeIn, delay);
}
void setShown(const MenuUImanager::Object& o, bool shown) {
    if (auto* object = o.get()) object->setActive(shown);
}
}  // namespace

void MenuUImanager::onStart() {
    // Puts the panels in a known state before anything fades in.
    MainMenuBtn();
    for (auto* f : {&SeasonBtn, &TasksBtn, &NotificationBtn, &CustomizeBtn, &PlayBtn, &SettingsBtn,
                    &FriendsBtn, &NewSeasonNotifObj, &TasksSeasonNotifObj})
        fadeIn(*f, 0.5f);
    for (auto* f : {&PlayerLobbyMainObj, &SilverCoinObj, &PremiumCoinObj}) fadeIn(*f, 0.7f);
    // The black image starts to clear first: it is gone at 1.05 s, while the buttons finish at 1.3
    // s and the counters at 1.5 s.
    if (auto* black = BlackPngImg.get()) black->fadeTo(0, kFadeIn, 0.25f);
}

void MenuUImanager::showOnly(const Object& panel) {
    // The panel is recognised by its address, so the argument must be one of these seven members;
    // a copy of one would match none and hide them all. A new panel has to be added to this list.
    for (auto* o : {&SettingsMenuObj, &FriendMenuObj, &ProfileMenuObj, &MainMenuObj, &SeasonMenuObj,
                    &TasksMenuObj, &CustomizeMenuObj})
        setShown(*o, o == &panel);
}

void MenuUImanager::CustomizationMenuBtn() {
    showOnly(CustomizeMenuObj);
}
void MenuUImanager::SettingsMenuBtn() {
    showOnly(SettingsMenuObj);
}
void MenuUImanager::FriendsMenuBtn() {
    showOnly(FriendMenuObj);
}
void MenuUImanager::ProfileBtn() {
    showOnly(ProfileMenuObj);
}
void MenuUImanager::SeasonMenuBtn() {
    showOnly(SeasonMenuObj);
}
void MenuUImanager::TasksMenuBtn() {
    showOnly(TasksMenuObj);
}
void MenuUImanager::MainMenuPressBtn() {
    showOnly(MainMenuObj);
}
void MenuUImanager::MainMenuBtn() {
    showOnly(MainMenuObj);
}
void MenuUImanager::BackMainMenuBtn() {
    showOnly(MainMenuObj);
}

void MenuUImanager::SocialMediaBtn() {
    setShown(SocialMediaObj, true);
}

// Closes both extra panels, including the one SocialMediaBtn opened.
void MenuUImanager::DailyAwardQuir() {
    setShown(DailyAwardPanelObj, false);
    setShown(SocialMediaObj, false);
}

void MenuUImanager::openPage(const std::string& url) {
    if (url.empty()) return;
    world().app().openURL(url);
    log().info("menu", "opening {}", url);
}

void MenuUImanager::DiscordURLBtn() {
    openPage(discordURL);
}
void MenuUImanager::FacebookURLBtn() {
    openPage(facebookURL);
}
void MenuUImanager::TwitterURLBtn() {
    openPage(twitterURL);
}
void MenuUImanager::InstagramURLBtn() {
    openPage(instagramURL);
}
