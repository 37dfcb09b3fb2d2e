// "OpeningScene": the login. The persistent objects of the whole run are made here when they do
// not exist yet ("Player" with PlayerContainer, PlayerSave, TimeManager), then the interface from
// its layout and the three components of the scene: LoginManager, SocialSdkBootstrap and
// DebugLogger.
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/account/debug_logger.h"
#include "game/account/login_manager.h"
#include "game/account/player_save.h"
#include "game/account/social_sdk_bootstrap.h"
#include "game/account/time_manager.h"
#include "game/containers/player_container.h"
#include "game/scenes/layouts/account_layouts.h"
#include "game/scenes/scenes.h"

namespace dv::game {

namespace {
void persistentObjects(engine::World& world) {
    if (!world.find("Player")) world.createObject("Player").addComponent<PlayerContainer>();
    if (!PlayerSave::Shared(world)) world.createObject("PlayerSave").addComponent<PlayerSave>();
    // The race plays its music only where the login left this object.
    if (!world.find("AudioManager")) world.createObject("AudioManager").setKeepAcrossScenes(true);
    // A second TimeManager removes itself, so this is safe on every visit.
    world.createObject("TimeManager").addComponent<TimeManager>();
}
}  // namespace

void buildOpeningScene(engine::World& world) {
    world.createObject("Main Camera").setTag("MainCamera");
    persistentObjects(world);

    auto ui = layout::buildLayout(world, layout::openingSceneLayout(), "OpeningScene",
                                  layout::LabelLanguage::Device);

    // LoginManager first: it copies the log lines of everything made after it onto the screen.
    auto& login = world.createObject("LoginManager").addComponent<LoginManager>();
    login.fader = ui["Fader"].getComponent<engine::FadeGroup>();
    login.tutorialFader = ui["TutorialFader"].getComponent<engine::FadeGroup>();
    login.logoFader = ui["Logo"].getComponent<engine::FadeGroup>();
    login.usernameFader = ui["UsernamePanel"].getComponent<engine::FadeGroup>();
    login.debug = ui["DebugText"].getComponent<engine::Text>();
    login.wrongVersionObject = &ui["WrongVersionNotice"];
    login.errorPopupObject = &ui["ErrorPopup"];
    login.statusText = ui["StatusText"].getComponent<engine::Text>();
    login.usernameText = ui["UsernameInputField/Text"].getComponent<engine::Text>();
    login.usernameErrorText = &ui["UsernameErrorText"];
    login.usernameTakenText = &ui["UsernameTakenText"];
    login.usernameChangeFailedText = &ui["UsernameChangeFailedText"];
    login.usernameInputField = ui["UsernameInputField"].getComponent<engine::InputField>();

    engine::Ref<LoginManager> manager(&login);
    ui["UsernameConfirmButton"].getComponent<engine::Button>()->onClick.add([manager] {
        if (auto* m = manager.get()) m->SetUsername();
    });
    ui["RestartButton"].getComponent<engine::Button>()->onClick.add([manager] {
        if (auto* m = manager.get()) m->RestartScene();
    });

    world.createObject("SocialSdk").addComponent<SocialSdkBootstrap>();
    world.createObject("DebugLogger").addComponent<DebugLogger>().debug =
        ui["DebugConsole"].getComponent<engine::Text>();
}

}  // namespace dv::game
