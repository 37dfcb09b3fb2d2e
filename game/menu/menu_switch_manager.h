#pragma once
// MenuSwitchManager: the older start menu with a nickname and a character choice. Its groups are
// objects switched on and off and fade groups faded in; the start button stores the nickname typed
// under "KarakterIsmi" and loads the race directly, without the loading scene.
#include "engine/component.h"
#include "engine/ref.h"

namespace dv::engine {
class FadeGroup;
class SceneObject;
}  // namespace dv::engine

class MenuSwitchManager : public dv::engine::Component {
  public:
    using Object = dv::engine::Ref<dv::engine::SceneObject>;
    using Fade = dv::engine::Ref<dv::engine::FadeGroup>;
    static constexpr float kFadeIn = 0.8f;

    Object MainMenuG, GameMenuG, GameMenuO, QuitMenu, NicknameMenu;
    Fade logoImj, startBtn, storeBtn, exitBtn, settingsBtn;
    Fade Logo, quickMatchBtn, createGameBtn, backBtn;

    void onStart() override;
    void PressButton();
    void PressBackButton();
    void PressQuitButton();
    void QuitExitPanel();
    void OpenNicknameMenu();
    void QuitNickNameeMenu();
    void ExitGame();
    void StartGameLevel();
    void SelectKadin();
    void SelectErkek();
    void SelectYakuza();
};
