#pragma once
// MainMenuUIContainer: every interface reference of the main menu, set with the scene, for
// MainSceneUI and the parts that plug into the menu (store, daily rewards, tasks, watch-and-earn,
// friends and party). One per menu scene, published as Shared when created. The fields keep their
// order and groups; a reference the scene does not (yet) have stays unset.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"

namespace dv::engine {
class Animator;
class Button;
class FadeGroup;
class GridLayout;
class Image;
class SceneObject;
class Text;
}  // namespace dv::engine

class MainMenuUIContainer : public dv::engine::Component {
  public:
    template <typename T>
    using Ref = dv::engine::Ref<T>;
    using Fade = Ref<dv::engine::FadeGroup>;
    using Object = Ref<dv::engine::SceneObject>;
    using Text = Ref<dv::engine::Text>;
    using Image = Ref<dv::engine::Image>;

    Ref<dv::engine::Animator> cameraAnim;

    // Fade groups.
    Fade fadeObj;  // black cover shown when the scene opens
    Fade mainFade;
    Fade customizeFade;  // the store
    Fade settingsFade;
    Fade friendsFade;
    Fade customizeDogTagFade;
    Fade dogtagFade;  // the dog tag on the main page
    Fade equipFade;
    Fade equippedFade;
    Fade buyPremiumFade;
    Fade buyRegularFade;
    Fade requireCharacterFade;
    Fade purchasePopUp;  // the store's message box
    Fade loadingFade;    // the loading cover
    Fade skinSelectionFade;
    Fade descriptionFade;
    Fade quitFade;  // the quit dialog
    Fade characterPageFade;
    Fade dogtagPageFade;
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
    Object customizeSkinGoBack;
    Object dogtagUITemplate;  // the store's dog-tag tile
    Object playText;
    Object cancelSearch;

    // Store buttons, spawn points and item templates.
    Ref<dv::engine::Button> buyPremiumButton;
    Ref<dv::engine::Button> buyRegularButton;
    Ref<dv::engine::Button> equipButton;
    Ref<dv::engine::Button> equippedbutton;
    Ref<dv::engine::Button> requireCharacterButton;
    Object ScroolViewSpawn;
    Object characterScroolViewSpawn;
    Object skinScroolViewSpawn;
    Object characterUITemplate;
    Object characterSkinUITemplate;
    Object skinUITemplate;
    Object CharacterSpawnReference;
    std::string dissolveNoiseTexture;  // a texture by key

    // Customize section icons: the two pictures (sprite keys) and the four category images.
    std::string unSelectedCustomizeIcon;
    std::string selectedCustomizeIcon;
    Image characterIconImage;
    Image skinIconImage;
    Image animationIconImage;
    Image dogtagIconImage;
    Image dogtagBGImage;
    Image mainDogTagImage;
    Image rankProgressImage;  // fill of the rank bar

    // Grid layouts.
    Ref<dv::engine::GridLayout> uiScrollSettings;         // the store's item grid
    Ref<dv::engine::GridLayout> dogtagScrollSettings;     // layout copied into it for dog tags
    Ref<dv::engine::GridLayout> characterScrollSettings;  // ... and for characters
    Object placeholderContent;
    Object SettingsPage;  // the settings panel (its fade group tells whether it is open)

    // Texts.
    Text waitingTimer;  // the search timer
    Text normalCoin;
    Text premiumCoin;
    Text description;
    Text titleDescription;
    Text playerName;
    Text mainPlayerName;
    Text playerRegularCoin;
    Text playerPremiumCoin;
    Text purchaseInfo;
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
