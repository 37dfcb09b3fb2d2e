#pragma once
// BossController: the boss of the course ("DarkMage", tag "Boss"). This file holds what the
// match needs of it so far: the state BossSync streams (animationState, bossHealth), its
// animator with ChangeAnimation, and Disappear for the match room's DisappearBoss. The attacks,
// the damage it takes and its departure arrive with the boss.
#include <string>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "game/networking/catalogue_receiver.h"

class BossController : public dv::engine::Component, public dv::game::CatalogueReceiver<BossController> {
  public:
    static constexpr std::string_view kReceiver = "BossController";

    float bossHealth = 0;
    float maxBossHealth = 0;
    dv::engine::Ref<dv::engine::Animator> bossAnimator;
    std::string animationState = "Idle";

    void onCreate() override;
    // Cross-fades the boss animator to animationState.
    void ChangeAnimation();
    // The boss leaves the course (its exit arrives with the boss's behaviour).
    void Disappear();

    int disappearCalls() const { return disappearCalls_; }

  private:
    int disappearCalls_ = 0;
};
