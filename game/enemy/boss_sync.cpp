// g++ 12 at -O2 takes the string alternative of the stream-value variant built by the scalar
// sendNext overloads for uninitialised (a false positive); the push/pop covers the headers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "game/enemy/boss_sync.h"

#include "engine/world.h"
#include "game/enemy/boss_controller.h"
#include "services/net/network_view.h"
#pragma GCC diagnostic pop

BossController* BossSync::controller() const {
    return gameObject().getComponent<BossController>();
}

void BossSync::onStart() {
    IsSending = true;
    auto* view = gameObject().getComponent<dv::services::net::NetworkView>();
    if (!view) {
        log().error("net", "BossSync on {} has no network view", gameObject().name());
        return;
    }
    view->addObserved(*this);
    if (view->isMine()) return;
    for (auto& c : localScripts)
        if (auto* script = c.get()) script->setEnabled(false);
    for (auto& o : localObjects)
        if (auto* object = o.get()) object->setActive(false);
}

void BossSync::onSerializeView(dv::services::net::ViewStream& stream) {
    BossController* boss = controller();
    if (stream.isWriting()) {
        if (!boss) return;
        stream.sendNext(boss->animationState);
        stream.sendNext(boss->bossHealth);
        return;
    }
    auto state = stream.receiveNext<std::string>();
    auto health = stream.receiveNext<float>();
    if (!state || !health || !IsSending || !boss) return;
    boss->animationState = *state;
    boss->bossHealth = *health;
    auto* animator = boss->bossAnimator.get();
    if (!animator || !animator->isInTransition(0)) boss->ChangeAnimation();
}

void BossSync::StopSendingBoss() {
    IsSending = false;
    schedule<&BossSync::StartSending>(kPauseSeconds);
}

void BossSync::StartSending() {
    IsSending = true;
}
