// The nickname choice of a new player: the length rule and the profanity filter on the shown
// text, the backend's check that nobody has the name, and the change of the profile's nickname.
#include "contract/records.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"
#include "engine/world.h"
#include "game/account/account_services.h"
#include "game/account/login_manager.h"
#include "game/account/nickname_filter.h"
#include "game/containers/player_container.h"

void LoginManager::SetUsername() {
    if (nicknameBusy_) return;  // the previous confirm is still being checked
    showNotice(usernameErrorText, false);
    showNotice(usernameTakenText, false);
    showNotice(usernameChangeFailedText, false);
    auto* field = usernameInputField.get();
    if (!field) return;
    // The rule reads the shown text, which carries one invisible character after the typed one.
    std::string shown = usernameText ? usernameText->text : field->shownText();
    size_t length = dv::engine::utf8Length(shown);
    bool clean = world().system<dv::game::NicknameFilter>().isClean(shown);
    if (length > kShownMin && length <= kShownMax && clean) {
        nicknameBusy_ = true;
        startRoutine(CheckNickname(field->text()));
        return;
    }
    log().info("login", "Nickname refused ({})", clean ? "length" : "wording");
    showNotice(usernameErrorText, true);
}

dv::engine::Routine LoginManager::CheckNickname(std::string nickname) {
    auto backend = world().system<dv::game::AccountServices>().backend;
    if (!backend) {
        nicknameBusy_ = false;
        co_return;
    }
    dv::contract::Json args = dv::contract::Json::object();
    args["username"] = nickname;
    auto answer = co_await backend->call("LoginFacet", "isUsernameGotTaken", std::move(args));
    if (!answer.ok) {
        // Nothing is shown: the panel is still open and the player can confirm again.
        log().error("login", "Nickname check failed: {}", dv::game::describeFailure(answer));
        nicknameBusy_ = false;
        co_return;
    }
    if (answer.result.is_string() && answer.result.get<std::string>() == nickname) {
        log().info("login", "Nickname is taken");
        showNotice(usernameTakenText, true);
        nicknameBusy_ = false;
        co_return;
    }
    startRoutine(RegisterUsername());
}

dv::engine::Routine LoginManager::RegisterUsername() {
    nicknameBusy_ = true;
    if (auto* panel = usernameFader.get()) panel->hide(kPanelFade);
    auto backend = world().system<dv::game::AccountServices>().backend;
    auto* field = usernameInputField.get();
    std::string nickname = field ? field->text() : std::string();
    std::optional<dv::contract::PlayerProfile> profile;
    std::string why = "no backend";
    bool taken = false;
    if (backend) {
        dv::contract::Json args = dv::contract::Json::object();
        args["newUsername"] = nickname;
        auto answer = co_await backend->call("UsernameFacet", "ChangeUsername", std::move(args));
        if (answer.ok) profile = dv::contract::profileFromJson(answer.result);
        why = answer.ok ? "unreadable answer" : dv::game::describeFailure(answer);
        // Someone took the name between the check and the change: the server refuses it.
        taken = !answer.ok && answer.errorCode == "nickname-taken";
    }
    if (!profile) {
        // Open the panel again with the notice, so the player can retry.
        log().error("login", "Nickname change failed: {}", why);
        if (auto* panel = usernameFader.get()) panel->show(kPanelFade);
        showNotice(taken ? usernameTakenText : usernameChangeFailedText, true);
        nicknameBusy_ = false;
        co_return;
    }
    log().info("login", "Nickname chosen");
    if (auto* container = PlayerContainer::Shared(world())) container->playerProfile = std::move(*profile);
    startRoutine(LoadMainMenu("Tutorial"));
    if (auto* f = tutorialFader.get()) f->fadeTo(1.0f, kLeaveFade, kLeaveFadeDelay);
}
