/*
 * Polls the boss's health every frame and turns it into a bar fill, so a change shows without any
 * call from the controller.
 */
#include "game/enemy/boss_ui.h"

#include "engine/world.h"
#include "game/enemy/boss_controller.h"

void BossUI::onStart() { findBoss(); }

void BossUI::findBoss() {
    auto* boss = world().findWithTag("Boss");
    if (!boss) return;
    bossBehaviour = boss->getComponent<BossController>();
    if (boss->name() == "DarkMage")
        if (auto* photo = bossPhoto.get()) photo->sprite = darkMagePhoto;
}

void BossUI::onFrame() {
    if (!bossBehaviour) findBoss();
    auto* boss = bossBehaviour.get();
    auto* bar = healthBar.get();
    // The maximum must be above zero before the division below; 225 of 250 health fills 0.9.
    if (!boss || !bar || boss->maxBossHealth <= 0) return;  // not on the course yet
    bar->setFillAmount(boss->bossHealth / boss->maxBossHealth);
    if (bar->fillAmount() <= 0)
        if (auto* panel = bossUIMaster.get()) panel->setActive(false);
}
