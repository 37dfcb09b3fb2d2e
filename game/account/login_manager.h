#pragma once
// LoginManager: the opening scene. It fades the logo in, waits for the device's game-services
// sign-in, calls the backend's Register with the signed-in identity, its proof and the
// application's version, keeps the answered profile as the current player, fills in missing
// preferences, and then loads the main menu (a known player) or lets a new player choose a
// nickname and loads the tutorial. The status line speaks the device's language.
//
// Start-up and login: login_manager.cpp; the nickname choice: login_nickname.cpp.
#include <string>
#include <string_view>

#include "engine/component.h"
#include "engine/ref.h"
#include "game/account/log_copy.h"

namespace dv::engine {
class FadeGroup;
class InputField;
class Text;
}  // namespace dv::engine

class LoginManager : public dv::engine::Component {
  public:
    // Timings of the scene.
    static constexpr float kFaderDelay = 1.0f, kFaderOut = 1.0f;
    static constexpr float kLogoDelay = 1.5f, kLogoIn = 1.0f;
    static constexpr float kStartLoggingIn = 3.5f;
    static constexpr float kPanelFade = 1.0f;
    static constexpr float kLeaveFadeDelay = 0.5f, kLeaveFade = 1.0f;
    static constexpr float kLoadMenuWait = 1.6f;
    // The nickname rule on the shown text (typed text + U+200B): more than 6, at most 26.
    static constexpr size_t kShownMin = 6, kShownMax = 26;
    static constexpr int kTargetFrameRate = 60;

    dv::engine::Ref<dv::engine::FadeGroup> fader;
    dv::engine::Ref<dv::engine::FadeGroup> tutorialFader;
    dv::engine::Ref<dv::engine::FadeGroup> logoFader;
    dv::engine::Ref<dv::engine::FadeGroup> usernameFader;
    bool isInitiated = false;
    bool usernameCheck = false;  // not used
    dv::engine::Ref<dv::engine::Text> debug;
    dv::engine::Ref<dv::engine::SceneObject> wrongVersionObject;
    dv::engine::Ref<dv::engine::SceneObject> errorPopupObject;
    dv::engine::Ref<dv::engine::Text> playerUsername;  // not used
    dv::engine::Ref<dv::engine::Text> statusText;
    dv::engine::Ref<dv::engine::Text> usernameText;
    dv::engine::Ref<dv::engine::SceneObject> usernameErrorText;
    dv::engine::Ref<dv::engine::SceneObject> usernameTakenText;
    dv::engine::Ref<dv::engine::InputField> usernameInputField;
    // Shown in the reopened panel after a failed ChangeUsername.
    dv::engine::Ref<dv::engine::SceneObject> usernameChangeFailedText;

    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onDestroy() override;

    void StartLoggingIn();
    dv::engine::Routine LoginPlayer();
    void GetPlayer(bool isNewPlayer);
    void SwitchToDefaults();
    dv::engine::Routine LoadMainMenu(std::string scene);
    void UpdateStatusText(std::string_view key);

    void SetUsername();
    dv::engine::Routine CheckNickname(std::string nickname);
    dv::engine::Routine RegisterUsername();
    void RestartScene();
    void HandleLog(const dv::log::Line& line);

    // The key last shown on the status line ("" before the first).
    const std::string& statusKey() const { return statusKey_; }
    // A nickname check or change is under way (the confirm button waits for it).
    bool nicknameBusy() const { return nicknameBusy_; }

  private:
    void showNotice(const dv::engine::Ref<dv::engine::SceneObject>& notice, bool on);
    dv::game::LogCopy logCopy_;
    std::string statusKey_;
    bool nicknameBusy_ = false;
    bool signingIn_ = false;  // StartLoggingIn started a sign-in that has not ended yet
};
