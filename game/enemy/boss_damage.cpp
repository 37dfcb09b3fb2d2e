// BossController: the damage it takes, the score a bolt's hit on it brings the shooter, and the
// skills' effects shown on it.
#include "engine/audio/particle_effect.h"
#include "engine/world.h"
#include "game/enemy/boss_controller.h"
#include "game/manager/task_hooks.h"
#include "game/networking/game_network_view.h"
#include "game/player/combat_util.h"
#include "services/net/network.h"

using dv::engine::SceneObject;
using dv::services::net::RpcTarget;

namespace {
constexpr float kChainEffectSeconds = 8.0f;
constexpr float kSilenceEffectSeconds = 6.0f;
constexpr float kAllEffectSeconds = 6.0f;  // after the damage
constexpr float kGroundDamageSeconds = 3.0f;
}  // namespace

// Every client applies each hit (the master's stream corrects the others' health). The death
// steps run once, on the first hit that leaves no health; a boss that is leaving is past harm.
void BossController::TakeDamage(bool isUltimate) {
    if (!entered_) enter();
    if (leaving_ || dying_) return;
    bossHealth -= isUltimate ? kUltimateDamage : kCommonDamage;
    if (bossHealth > 0) {
        animationState = "takedamage";
        speakLater("BossHitGlobal");
        ChangeAnimation();
        return;
    }
    dying_ = true;
    animationState = "die";
    stopParticles();
    isFollowingPlayers = false;
    schedule<&BossController::Die>(kDieAfter);
    // The HUD's target list leaves the boss out from now on.
    if (auto* hud = dv::game::RaceHud::Shared(world())) hud->RemoveEnemy();
    speakLater("BossDeath");
    dv::game::RecordTaskProgress(world(), TaskMetric::DefeatBoss);
    log().info("boss", "The boss is defeated");
    ChangeAnimation();
}

// A runner's bolt hit the boss on the shooter's client: the shooter's runner scores 200.
void BossController::GiveScore(int senderID) {
    auto runners = world().findAllWithTag("Player");
    if (auto* local = world().findWithTag("LocalPlayer")) runners.push_back(local);
    for (auto* runner : runners) {
        auto* view = dv::game::combat::viewOf(runner);
        if (!view) continue;
        log().info("boss", "GiveScore: runner {}", view->viewId);
        if (view->viewId == senderID) view->RPC("AddToScore", RpcTarget::All, 200);
    }
}

SceneObject* BossController::showEffect(const dv::game::EffectTemplate& templ) {
    if (!templ) return nullptr;
    bool silent = dv::game::combat::soundOff(world());
    return &dv::game::spawnEffect(world(), templ, &gameObject(), silent);
}

// What a skill shows on the boss, on every client.
void BossController::StartDamageEffect(std::string damageType) {
    auto* effects = EffectsContainer::Shared(world());
    auto& net = world().system<dv::services::net::Network>();
    if (damageType == "frost") {
        if (auto* frost = Frost_After.get()) dv::engine::ParticleEffect::playAll(*frost);
    } else if (damageType == "fire") {
        if (SceneObject* fire = showEffect(Ground_Damage)) {
            fire->setParent(nullptr, true);
            world().destroy(*fire, kGroundDamageSeconds);
        }
    } else if (damageType == "chain" || damageType == "silence") {
        bool chain = damageType == "chain";
        if (effects)
            if (SceneObject* e = showEffect(chain ? effects->bossSlowEffect : effects->silenceCommonRemote))
                world().destroy(*e, chain ? kChainEffectSeconds : kSilenceEffectSeconds);
        startRoutine(blockAttacks());
    } else if (damageType == "fire_all" || damageType == "frost_all") {
        bool fire = damageType == "fire_all";
        SceneObject* e = effects ? showEffect(fire ? effects->fireballCommonAllEffect : effects->frostCommonAllEffect)
                                 : nullptr;
        if (!fire)
            if (auto* frost = Frost_After.get()) dv::engine::ParticleEffect::playAll(*frost);
        // Every client shows the effect; the damage it costs is sent by the caster's client alone
        // (a call run here by game code has no sender and counts as this client's own).
        int sender = net.currentRpcSender();
        bool caster = sender == 0 || sender == net.localActorNumber();
        startRoutine(damageAllLater(e, caster));
    }
    // Any other word ("electric") shows nothing on the boss.
}

dv::engine::Routine BossController::damageAllLater(dv::engine::Ref<SceneObject> effect, bool sendsDamage) {
    co_await dv::engine::wait(kAllDamageAfter);
    if (sendsDamage)
        if (auto* view = gameObject().getComponent<dv::game::GameNetworkView>())
            view->RPC("TakeDamage", RpcTarget::All, false);
    co_await dv::engine::wait(kAllEffectSeconds);
    if (auto* e = effect.get()) world().destroy(*e);
}

// A silence or chain holds the boss's attacks for five real seconds; an AttackCooldown that
// falls inside skips its attack and tries again ten seconds later.
dv::engine::Routine BossController::blockAttacks() {
    isAbleToAttack = false;
    co_await dv::engine::waitRealtime(kAttackBlockSeconds);
    isAbleToAttack = true;
}
