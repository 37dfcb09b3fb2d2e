#pragma once
// MainMenuUIContainer: every interface reference of the main menu, set with the scene, for
// MainSceneUI and the parts that plug into the menu (store, daily rewards, tasks, watch-and-earn,
// friends and party). One per menu scene, published as Shared when created. The fields keep their
// order and groups; a reference the scene does not (yet) have stays unset. The store group (its
// fades, buttons, lists, tile templates, the coin and description texts, the dog tags' pictures)
// is the CustomizePageRefs the container is, the one set of references CustomizeManager reads.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/menu/customize_page_refs.h"

namespace dv::engine {
class Animator;
class Button;
class FadeGroup;
class GridLayout;
class Image;
class SceneObject;
class Text;
}  // namespace dv::engine

class MainMenuUIContainer : public dv::engine::Component, public dv::game::CustomizePageRefs {
  public:
    template <typename T>
    using Ref = dv::engine::Ref<T>;
    using Fade = Ref<dv::engine::FadeGroup>;
    using Object = Ref<dv::engine::SceneObject>;
    using Text = Ref<dv::engine::Text>;
    using Image = Ref<dv::engine::Image>;

    Ref<dv::engine::Animator> cameraAnim;

    // Fade groups (customizeFade, dogtagFade and the store's fades are the store group's).
    Fade fadeObj;  // black cover shown when the scene opens
    Fade mainFade;
    Fade settingsFade;
    Fade friendsFade;
    Fade loadingFade;  // the loading cover
    Fade quitFade;     // the quit dialog
    Fade watchRewardFade;
    Fade tasksFade;
    Fade tasksInfoFade;
    Fade dailyRewardsFade;
    Fade dailyRewardsInfoFade;
    Fade friendRequestPopupFade;
    Fade partyInvitePopupFade;

    // Objects switched on and off.
    Object waitingplayertext;
    Object musicOn;
    Object musicOff;
    Object soundOn;
    Object soundOff;
    Object vibrationOn;
    Object vibrationOff;
    Object languageTR;
    Object languageENG;
    Object languageFR;
    Object languageDE;
    Object languageITA;
    Object languagePOR;
    Object languageSPA;
    Object playText;
    Object cancelSearch;

    // Store buttons, spawn points and item templates: the store group's, and the dissolve's noise.
    std::string dissolveNoiseTexture;  // a texture by key

    // Customize section icons: the two pictures (sprite keys) and the four category images.
    std::string unSelectedCustomizeIcon;
    std::string selectedCustomizeIcon;
    Image characterIconImage;
    Image skinIconImage;
    Image animationIconImage;
    Image dogtagIconImage;
    Image rankProgressImage;  // fill of the rank bar

    // Grid layouts.
    Ref<dv::engine::GridLayout> uiScrollSettings;         // the store's item grid
    Ref<dv::engine::GridLayout> dogtagScrollSettings;     // layout copied into it for dog tags
    Ref<dv::engine::GridLayout> characterScrollSettings;  // ... and for characters
    Object SettingsPage;  // the settings panel (its fade group tells whether it is open)

    // Texts (the store's, the main page's name and coins are the store group's).
    Text waitingTimer;    // the search timer
    Text playerRankInfo;  // the rank number

    // Task rows, one element per daily task.
    std::vector<Image> uiTaskIcons;
    std::vector<Text> uiTaskDescriptions;
    std::vector<Text> uiTaskRewards;
    std::vector<Text> uiTaskTrackerText;
    std::vector<Image> uiTaskTrackerImage;
    std::vector<Image> uiCompletionImage;
    std::vector<Ref<dv::engine::Button>> uiCollectButton;
    std::vector<Text> uiCollectText;

    // Audio.
    std::string clickSound = "Button_Click";  // clip
    Object buttonAudioSource;                 // template object carrying an audio source

    static MainMenuUIContainer* Shared(dv::engine::World& world);
    void onCreate() override;
};
