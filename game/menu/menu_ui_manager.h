#pragma once
// MenuUImanager: the older panel switcher of the main menu, with its own references. Each page
// button shows exactly one of the seven panels and hides the other six; at start it shows the
// main panel and fades its buttons and counters in. The social buttons open the studio's four
// pages in the device browser; their addresses are settings (data/menu.json, MenuData).
#include <array>
#include <string>

#include "engine/component.h"
#include "engine/ref.h"

namespace dv::engine {
class FadeGroup;
class SceneObject;
}  // namespace dv::engine

class MenuUImanager : public dv::engine::Component {
  public:
    using Object = dv::engine::Ref<dv::engine::SceneObject>;
    using Fade = dv::engine::Ref<dv::engine::FadeGroup>;
    static constexpr float kFadeIn = 0.8f;

    // The seven panels.
    Object SettingsMenuObj, FriendMenuObj, ProfileMenuObj, MainMenuObj, SeasonMenuObj, TasksMenuObj,
        CustomizeMenuObj;
    // Faded in at start: buttons after 0.5 s, the lobby and coin counters after 0.7 s.
    Fade SeasonBtn, TasksBtn, NotificationBtn, CustomizeBtn, PlayBtn, SettingsBtn, FriendsBtn,
        NewSeasonNotifObj, TasksSeasonNotifObj;
    Fade PlayerLobbyMainObj, SilverCoinObj, PremiumCoinObj;
    Fade BlackPngImg;  // faded out after 0.25 s
    Object SocialMediaObj, DailyAwardPanelObj;
    // The studio's pages (settings; empty: the button opens nothing).
    std::string discordURL, facebookURL, twitterURL, instagramURL;

    void onStart() override;

    // The page buttons: each shows its panel only.
    void CustomizationMenuBtn();
    void SettingsMenuBtn();
    void FriendsMenuBtn();
    void ProfileBtn();
    void SeasonMenuBtn();
    void TasksMenuBtn();
    void MainMenuPressBtn();
    void MainMenuBtn();
    void BackMainMenuBtn();

    void SocialMediaBtn();
    void DailyAwardQuir();
    void DiscordURLBtn();
    void FacebookURLBtn();
    void TwitterURLBtn();
    void InstagramURLBtn();

  private:
    void showOnly(const Object& panel);
    void openPage(const std::string& url);
};
