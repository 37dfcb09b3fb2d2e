#include "game/enemy/boss_controller.h"

#include "engine/world.h"

void BossController::onCreate() {
    if (!bossAnimator) bossAnimator = gameObject().getComponent<dv::engine::Animator>();
}

void BossController::ChangeAnimation() {
    if (auto* animator = bossAnimator.get()) animator->crossFade(animationState, 0.2f);
}

void BossController::Disappear() {
    ++disappearCalls_;
    log().info("boss", "the boss leaves the course");
}
