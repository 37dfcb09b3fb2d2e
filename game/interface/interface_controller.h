#pragma once
// InterfaceController: the local player's race HUD on "Game Master", whose network view carries
// the HUD's remote calls. It shows the progress tracker (one marker per place), the cooldowns of
// the ultimate and the shield, the boss meter and the captions in the runner's language, keeps
// the ultimate's target plates (rival runners, then the boss while it lives), and turns the
// skill buttons and plates into the local runner's skills. The scene hands it its objects (the
// HUD layout); a missing one is skipped. Its icons are the sprite tables of the scene's
// GameplayInterfaceContainer. Published as Shared.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/audio/particle_effect.h"
#include "engine/ui/button.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/networking/catalogue_receiver.h"
#include "game/player/runner_hooks.h"

class InterfaceController : public dv::game::RaceHud,
                            public dv::game::CatalogueReceiver<InterfaceController> {
  public:
    static constexpr std::string_view kReceiver = "InterfaceController";

    dv::engine::Ref<dv::game::BossTarget> bossManager;
    dv::engine::Ref<dv::engine::FadeGroup> targetMenu;
    dv::engine::Ref<dv::engine::Text> specialCountdown, defenceCountdown;
    dv::engine::Ref<dv::engine::Text> ultimateDescription, skillDescription, defenceDescription,
        bossHealthDescription;
    dv::engine::Ref<dv::engine::SceneObject> bossUIMaster;
    dv::engine::Ref<dv::engine::Image> bossHealthMeter;
    dv::engine::Ref<dv::engine::Image> ultimateSkillSprite;
    dv::engine::Ref<dv::engine::ParticleEffect> ultimateParticle;
    dv::engine::Ref<dv::engine::Animator> ultimateAnimator;  // the ultimate button's "isMoving" flag
    dv::engine::Ref<dv::engine::Button> ultimateButton, commonSkillButton, defenceSkillButton;
    std::vector<dv::engine::Ref<dv::engine::SceneObject>> enemyList;
    std::array<dv::engine::Ref<dv::engine::Image>, 3> enemyIcon;
    std::array<dv::engine::Ref<dv::engine::Slider>, 3> tracker;
    std::array<dv::engine::Ref<dv::engine::Image>, 3> trackImage;

    static InterfaceController* Shared(dv::engine::World& world);
    void onCreate() override;
    void onPhysicsStep() override;

    void InitializeLocalization() override;
    void RegisterLocalPlayer(Player_Controller& localP) override;
    void RegisterEnemyPlayer() override;
    void RemoveEnemy() override;
    void AssignBoss();
    void AssignTrackerSprite(int playerNumber, std::string character);
    void UpdateTargetPlates();
    void UpdateSkillDescription(const std::string& description) override;

    // The buttons.
    void ActivateTargetMenu();
    void StartSpecialSkill(int playerNumber);  // plate 0, 1 or 2
    void StartCommonSkill();
    void StartDefenceSkill();

    // Connects the buttons' and plates' clicks to the operations above (the scene calls it once
    // its objects are set).
    void connectButtons();

    int removeEnemyCalls() const { return removeEnemyCalls_; }

  private:
    void closeTargetMenu(float seconds);
    dv::engine::Routine ListBossOnceStarted();
    int removeEnemyCalls_ = 0;
};
