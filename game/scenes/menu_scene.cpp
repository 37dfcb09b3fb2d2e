// "Menu": the main menu. The camera with its two store moves, the RankManager the main page's
// rank bar reads, the interface from its layout with every reference in MainMenuUIContainer,
// the store's page under "CustomizePage" (its references are the container's store group, its
// tabs go through the menu's section change), MainSceneUI on the menu's network object with every
// button's id, and MenuUImanager for the studio's social pages.
#include <memory>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/music_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/account/translate_container.h"
#include "game/manager/rank_manager.h"
#include "game/menu/main_menu_ui_container.h"
#include "game/menu/main_scene_ui.h"
#include "game/menu/menu_data.h"
#include "game/menu/menu_ui_manager.h"
#include "game/networking/game_network_view.h"
#include "game/scenes/daily_pages.h"
#include "game/scenes/layouts/menu_layouts.h"
#include "game/scenes/layouts/store_layouts.h"
#include "game/scenes/scenes.h"
#include "game/scenes/social_page.h"
#include "game/scenes/store_page.h"

namespace dv::game {

namespace {
constexpr int kMainMenuViewId = 1;

// The menu camera's moves into and out of the store; each settles back on the idle view.
engine::Animator& menuCamera(engine::World& world) {
    auto& camera = world.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto data = std::make_shared<engine::AnimatorData>();
    data->layers.push_back({"Base",
                            "Menu_Idle",
                            {{"Menu_Idle", 1.0f, false, 0.25f},
                             {"Customize_Entrance", 0.5f, false, 0.25f},
                             {"Customize_Exit", 0.5f, true, 0.25f}}});
    return camera.addComponent<engine::Animator>(std::move(data));
}

// Every label of the menu, for the language button's refresh.
void translateAll(engine::World& world, const layout::Built& ui) {
    auto& labels = world.createObject("TranslateContainer").addComponent<TranslateContainer>();
    for (const auto& [name, object] : ui.objects)
        if (auto* tool = object->getComponent<TranslationTool>()) labels.translateList.emplace_back(tool);
}

void fillContainer(MainMenuUIContainer& c, const layout::Built& ui, engine::Animator& camera) {
    auto fade = [&ui](const char* name) { return ui[name].getComponent<engine::FadeGroup>(); };
    auto text = [&ui](const char* name) { return ui[name].getComponent<engine::Text>(); };
    c.cameraAnim = &camera;
    c.fadeObj = fade("FadeObj");
    c.mainFade = fade("MainFade");
    c.customizeFade = fade("CustomizeFade");
    c.settingsFade = fade("SettingsFade");
    c.friendsFade = fade("FriendsFade");
    c.dogtagFade = fade("DogtagFade");
    c.loadingFade = fade("LoadingFade");
    c.quitFade = fade("QuitFade");
    c.watchRewardFade = fade("WatchRewardFade");
    c.tasksFade = fade("TasksFade");
    c.dailyRewardsFade = fade("DailyRewardsFade");
    c.waitingplayertext = &ui["WaitingPlayerText"];
    c.musicOn = &ui["MusicOn"];
    c.musicOff = &ui["MusicOff"];
    c.soundOn = &ui["SoundOn"];
    c.soundOff = &ui["SoundOff"];
    c.vibrationOn = &ui["VibrationOn"];
    c.vibrationOff = &ui["VibrationOff"];
    c.languageTR = &ui["LanguageTR"];
    c.languageENG = &ui["LanguageENG"];
    c.languageFR = &ui["LanguageFR"];
    c.languageDE = &ui["LanguageDE"];
    c.languageITA = &ui["LanguageITA"];
    c.languagePOR = &ui["LanguagePOR"];
    c.languageSPA = &ui["LanguageSPA"];
    c.playText = &ui["PlayText"];
    c.cancelSearch = &ui["CancelSearch"];
    c.mainDogTagImage = ui["MainDogTagImage"].getComponent<engine::Image>();
    c.rankProgressImage = ui["RankProgress"].getComponent<engine::Image>();
    c.SettingsPage = &ui["SettingsFade"];
    c.waitingTimer = text("WaitingTimer");
    c.mainPlayerName = text("MainPlayerName");
    c.playerRegularCoin = text("PlayerRegularCoin");
    c.playerPremiumCoin = text("PlayerPremiumCoin");
    c.playerRankInfo = text("PlayerRankInfo");
    // The store's own references (item grids, buy and equip, sections) come with its page.
}

// The store's page fills the container's store group itself; the menu adds the item grid and
// its two layouts, and the tabs ask MainSceneUI for the section.
void storePage(engine::World& world, const layout::Built& ui, MainMenuUIContainer& c, MainSceneUI& menu) {
    engine::Ref<MainSceneUI> ref(&menu);
    auto page = buildStorePage(world, ui["CustomizePage"], [ref](const std::string& category) {
        if (auto* m = ref.get()) m->CustomizeSectionChange(category);
    });
    if (auto* list = c.ScroolViewSpawn.get()) c.uiScrollSettings = list->getComponent<engine::GridLayout>();
    c.characterScrollSettings = page.characterScrollSettings;
    // The tabs' marks, which UpdateButtonIcon switches.
    c.selectedCustomizeIcon = std::string(layout::kTabIconSelected);
    c.unSelectedCustomizeIcon = std::string(layout::kTabIconUnselected);
    auto icon = [&page](const char* name) { return &page.ui.get<engine::Image>(name); };
    c.characterIconImage = icon("CharacterTabIcon");
    c.skinIconImage = icon("SkinTabIcon");
    c.animationIconImage = icon("AnimationTabIcon");
    c.dogtagIconImage = icon("DogtagTabIcon");
    c.dogtagScrollSettings = page.dogtagScrollSettings;
    // The character page waits hidden: opening the store shows it through its section change.
    if (auto* characters = c.characterPageFade.get()) {
        characters->setAlpha(0);
        characters->setFlags(false);
    }
}

// Button → the id it hands to ButtonPressed.
struct Binding {
    const char* button;
    const char* id;
};
constexpr Binding kButtons[] = {
    {"CustomizeButton", "customize_open"},
    {"CustomizeCloseButton", "customize_close"},
    {"FriendsButton", "friends"},
    {"FriendsCloseButton", "friends"},
    {"TasksButton", "tasks"},
    {"TasksCloseButton", "tasks"},
    {"DailyRewardsButton", "dailyrewards"},
    {"DailyRewardsCloseButton", "dailyrewards"},
    {"WatchEarnButton", "watchearn"},
    {"WatchRewardCloseButton", "watchearn"},
    {"SettingsButton", "settings"},
    {"BackSettingsButton", "back_settings"},
    {"MusicButton", "music"},
    {"SoundButton", "sound"},
    {"VibrationButton", "vibration"},
    {"LanguageButton", "language"},
    {"QuitConfirmButton", "quit"},
    {"QuitReturnButton", "quit-return"},
    {"PlayButton", "play"},
};

void bindButtons(const layout::Built& ui, MainSceneUI& menu) {
    engine::Ref<MainSceneUI> ref(&menu);
    for (const auto& b : kButtons) {
        std::string id = b.id;
        ui[b.button].getComponent<engine::Button>()->onClick.add([ref, id] {
            if (auto* m = ref.get()) m->ButtonPressed(id);
        });
    }
}

void socialPages(engine::World& world, const layout::Built& ui) {
    auto& pages = world.createObject("MenuUImanager").addComponent<MenuUImanager>();
    if (const auto* data = world.findSystem<MenuData>()) {
        pages.discordURL = data->discordURL;
        pages.facebookURL = data->facebookURL;
        pages.twitterURL = data->twitterURL;
        pages.instagramURL = data->instagramURL;
    }
    engine::Ref<MenuUImanager> ref(&pages);
    auto on = [&ui, ref](const char* button, void (MenuUImanager::*open)()) {
        ui[button].getComponent<engine::Button>()->onClick.add([ref, open] {
            if (auto* m = ref.get()) (m->*open)();
        });
    };
    on("DiscordButton", &MenuUImanager::DiscordURLBtn);
    on("FacebookButton", &MenuUImanager::FacebookURLBtn);
    on("TwitterButton", &MenuUImanager::TwitterURLBtn);
    on("InstagramButton", &MenuUImanager::InstagramURLBtn);
}
}  // namespace

void buildMenuScene(engine::World& world) {
    auto& camera = menuCamera(world);
    auto& music = world.system<engine::MusicManager>();
    if (!music.hasItem("MainTheme")) music.addItem("MainTheme");
    world.createObject("RankManager").addComponent<RankManager>();

    auto ui =
        layout::buildLayout(world, layout::menuSceneLayout(), "MainMenu", layout::LabelLanguage::Preference);
    translateAll(world, ui);
    auto& container = world.createObject("MainMenuUIContainer").addComponent<MainMenuUIContainer>();
    fillContainer(container, ui, camera);

    auto& menuObject = world.createObject("MainMenu");
    menuObject.addComponent<GameNetworkView>(ViewKind::MainMenu, kMainMenuViewId);
    auto& menu = menuObject.addComponent<MainSceneUI>();
    storePage(world, ui, container, menu);
    bindButtons(ui, menu);
    socialPages(world, ui);
    buildSocialPage(world, ui["FriendsPanelBody"], container);
    buildDailyPages(world, ui, container, menu);
}

}  // namespace dv::game
