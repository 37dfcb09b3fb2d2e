// g++ 12 at -O2 takes the string alternative of the stream-value variant built by the scalar
// sendNext overloads for uninitialised (a false positive); the push/pop covers the headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "game/enemy/boss_sync.h"

#include "engine/world.h"
#include "game/enemy/boss_controller.h"
#pragma GCC diagnostic pop

BossController* BossSync::controller() const {
    return gameObject().getComponent<BossController>();
}

void BossSync::writeState(dv::services::net::ViewStream& stream) {
    BossController* boss = controller();
    if (!boss) return;
    stream.sendNext(boss->animationState);
    stream.sendNext(boss->bossHealth);
}

void BossSync::readState(dv::services::net::ViewStream& stream, bool apply) {
    BossController* boss = controller();
    auto state = stream.receiveNext<std::string>();
    auto health = stream.receiveNext<float>();
    if (!state || !health || !apply || !boss) return;
    boss->animationState = *state;
    boss->bossHealth = *health;
    auto* animator = boss->bossAnimator.get();
    if (!animator || !animator->isInTransition(0)) boss->ChangeAnimation();
}
