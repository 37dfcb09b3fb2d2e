/*
 * Runs the opening scene from its first fades to the load of the next scene. A delayed
 * StartLoggingIn asks for the sign-in, onFrame polls its outcome, and the first frame that finds
 * the player signed in starts LoginPlayer. That routine registers with the backend and branches on
 * the answer: a known player goes on to LoadMainMenu, while a new one gets the nickname panel,
 * whose own code starts LoadMainMenu later. signingIn_ and isInitiated carry the progress between
 * these steps.
 */
#include "game/account/login_manager.h"

#include "contract/records.h"
#include "engine/audio/music_manager.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/containers/language.h"
#include "game/account/login_status_texts.h"
#include "game/account/player_save.h"
#include "game/containers/preference_keys.h"
#include "game/containers/game_texts.h"
#include "game/containers/player_container.h"

namespace {
// Null when AccountServices holds no sign-in, so callers test the result.
dv::game::GameServicesSignIn* signInOf(dv::engine::World& w) {
    return w.system<dv::game::AccountServices>().signIn.get();
}
}  // namespace

void LoginManager::onCreate() {
    // Copying starts before activate(), so anything logged during activation is copied too.
    logCopy_.start(world(), [this](const dv::log::Line& line) { HandleLog(line); });
    if (auto* signIn = signInOf(world()); signIn && !signIn->isActivated()) signIn->activate();
}

void LoginManager::onDestroy() {
    // The handler captured a raw `this`, so it must not be called once the component is gone.
    logCopy_.stop();
}

void LoginManager::onStart() {
    // The fader clears from 1.0 s to 2.0 s and the logo appears from 1.5 s to 2.5 s, so both are
    // done when the sign-in starts at 3.5 s.
    if (auto* f = fader.get()) f->fadeTo(0.0f, kFaderOut, kFaderDelay);
    if (auto* f = logoFader.get()) f->fadeTo(1.0f, kLogoIn, kLogoDelay);
    schedule<&LoginManager::StartLoggingIn>(kStartLoggingIn);
}

void LoginManager::StartLoggingIn() {
    auto* signIn = signInOf(world());
    if (signIn && signIn->isAuthenticated()) return;  // the frame check starts the login
    UpdateStatusText("pre-logging");
    if (!signIn || !signIn->authenticate()) {
        log().error("login", "Game services sign-in could not start");
        showNotice(errorPopupObject, true);
        UpdateStatusText("prob-logging");
        return;
    }
    // Set only after a successful start, so onFrame does not report a start that was already
    // refused here a second time.
    signingIn_ = true;
}

void LoginManager::onFrame() {
    // Comes before the early returns, so queued lines still arrive once the login is under way.
    logCopy_.deliverQueued();
    if (isInitiated) return;
    auto* signIn = signInOf(world());
    if (!signIn) return;
    // Clearing signingIn_ makes this report once; otherwise it would repeat on each frame while
    // hasFailed() stays true.
    if (signingIn_ && signIn->hasFailed()) {
        // The sign-in we started has ended without success: say so, as when it cannot start.
        signingIn_ = false;
        log().error("login", "Game services sign-in failed");
        showNotice(errorPopupObject, true);
        UpdateStatusText("prob-logging");
        return;
    }
    // Polled regardless of signingIn_, so a player who is already signed in may start the login
    // before the 3.5 s timer fires.
    if (!signIn->isAuthenticated()) return;
    UpdateStatusText("suc-logging");
    startRoutine(LoginPlayer());
    isInitiated = true;
}

dv::engine::Routine LoginManager::LoginPlayer() {
    UpdateStatusText("pre-data");
    auto& services = world().system<dv::game::AccountServices>();
    // These shared_ptr copies keep both objects alive while the routine is suspended in its
    // co_await calls.
    auto signIn = services.signIn;
    auto backend = services.backend;
    if (!signIn || !backend) {
        showNotice(errorPopupObject, true);
        co_return;
    }
    auto proof = co_await signIn->freshProof();
    if (!proof.ok) {
        log().error("login", "No proof of sign-in: {}", proof.error);
        showNotice(errorPopupObject, true);
        co_return;
    }
    dv::contract::Json args = dv::contract::Json::object();
    args["id"] = signIn->localUserId();
    args["nickname"] = signIn->localUserName();
    args["gameVer"] = world().app().version;
    auto answer = co_await backend->call("LoginFacet", "Register", std::move(args), std::move(proof.proof));
    std::optional<dv::contract::GameInfo> info;
    if (answer.ok) info = dv::contract::gameInfoFromJson(answer.result);
    bool carriesProfile = info && info->playerInfo.has_value();
    using R = dv::contract::RegisterResponse;
    // An Ok or EmailTaken without a profile counts as unreadable, which lets the switch
    // dereference playerInfo; WrongVersion passes without one.
    if (!answer.ok || !info ||
        ((info->loginResponse == R::Ok || info->loginResponse == R::EmailTaken) && !carriesProfile)) {
        log().error("login", "Register failed: {}",
                    answer.ok ? "unreadable answer" : dv::game::describeFailure(answer));
        showNotice(errorPopupObject, true);
        co_return;
    }
    auto* container = PlayerContainer::Shared(world());
    switch (info->loginResponse) {
        case R::Ok:
            log().info("login", "Created a New Account");
            if (container) container->playerProfile = std::move(*info->playerInfo);
            GetPlayer(true);
            SwitchToDefaults();
            UpdateStatusText("suc-data");
            break;
        case R::EmailTaken:
            log().info("login", "Logged in as a known player");
            if (container) container->playerProfile = std::move(*info->playerInfo);
            // Must follow the profile assignment: ResumeUnsent compares the stored id with this
            // profile's and writes the stored values over it. A stored rank of 5, say, replaces an
            // answered 4 and is then sent.
            if (auto* save = PlayerSave::Shared(world())) save->ResumeUnsent();
            GetPlayer(false);
            SwitchToDefaults();
            UpdateStatusText("suc-data");
            break;
        case R::WrongVersion:
            log().info("login", "Wrong game version {}", world().app().version);
            showNotice(wrongVersionObject, true);
            UpdateStatusText("wrong-version");
            break;
        default:
            break;  // never produced; nothing happens
    }
}

void LoginManager::GetPlayer(bool isNewPlayer) {
    if (isNewPlayer) {
        if (auto* panel = usernameFader.get()) panel->show(kPanelFade);
        auto* signIn = signInOf(world());
        if (auto* field = usernameInputField.get(); field && signIn) field->setText(signIn->localUserName());
        return;
    }
    startRoutine(LoadMainMenu("Menu"));
    if (auto* f = fader.get()) f->fadeTo(1.0f, kLeaveFade, kLeaveFadeDelay);
}

void LoginManager::SwitchToDefaults() {
    PrefKeys::fillInEmpty(world().prefs(), world().app().deviceLanguage);
    world().app().targetFrameRate = kTargetFrameRate;
}

dv::engine::Routine LoginManager::LoadMainMenu(std::string scene) {
    UpdateStatusText("loading");
    // The leaving fade ends after 0.5 + 1.0 = 1.5 s, so the 1.6 s wait lets it finish before
    // loading begins.
    co_await dv::engine::wait(kLoadMenuWait);
    // PlayerSave is kept across scenes, so the name is still there after this scene has gone.
    if (auto* save = PlayerSave::Shared(world())) save->sceneToLoad = scene;
    log().info("login", "Leaving for {}", scene);
    auto load = world().scenes().loadAsync("LoadingScene");
    while (!load->isDone) co_await dv::engine::nextFrame();
}

void LoginManager::UpdateStatusText(std::string_view key) {
    auto* texts = world().findSystem<dv::game::GameTexts>();
    if (!texts) return;
    auto text =
        texts->text(dv::game::kLoginStatusTable, key, Languages::fromDevice(world().app().deviceLanguage));
    if (!text) return;  // not one of the eight keys: the line stays
    // Recorded even without a statusText element, so statusKey() follows the accepted key and not
    // the display.
    statusKey_ = std::string(key);
    if (auto* line = statusText.get()) line->text = std::string(*text);
    log().info("login", "status {}", key);
}

void LoginManager::RestartScene() {
    log().info("login", "Restarting");
    // Each lookup may return null and is then skipped, so the reload happens whatever the world
    // still holds.
    if (auto* player = world().find("Player")) world().destroy(*player);
    if (auto* audio = world().find("AudioManager")) world().destroy(*audio);
    if (auto* music = world().findSystem<dv::engine::MusicManager>()) music->stopAll();
    world().scenes().load(0);
}

void LoginManager::HandleLog(const dv::log::Line& line) {
    // Only warnings are dropped; errors are copied like other lines.
    if (line.level == dv::log::Level::Warning) return;
    if (auto* text = debug.get()) text->text += line.text;
}

void LoginManager::showNotice(const dv::engine::Ref<dv::engine::SceneObject>& notice, bool on) {
    // An unset notice is skipped, so callers need no check of their own.
    if (auto* o = notice.get()) o->setActive(on);
}
