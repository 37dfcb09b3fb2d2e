// BossController: the attack cycle. Every client runs AttackCooldown every ten seconds; the master
// chooses the next attack (never the one before) and throws it ten seconds later, the others
// repeat its throws from RemoteSpawnProjectile. Each bolt is launched on every client and its
// hit counts on the client whose local runner it was aimed at.
#include <cmath>

#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/sound_container.h"
#include "game/enemy/boss_controller.h"
#include "game/networking/game_network_view.h"
#include "game/player/player_controller.h"
#include "game/player/projectile_rule.h"
#include "services/net/network.h"

using dv::engine::SceneObject;
using dv::services::net::RpcTarget;

namespace {
// Skill 0 throws two fire bolts, 1 one frost bolt, 2 one electric bolt.
const BossController::AttackKind kAttacks[] = {
    {"attack2", "fire", 0, {{true, 1.1f}, {false, 1.6f}}, 2},
    {"attack4", "frost", 1, {{false, 1.1f}, {false, 0}}, 1},
    {"attack3", "electric", 2, {{true, 0.2f}, {false, 0}}, 1},
};
constexpr int kSkills = 3;
constexpr float kStartAttackAfter = 2.3f;
}  // namespace

const BossController::AttackKind& BossController::attackOf(int skill) {
    return kAttacks[static_cast<std::size_t>(skill >= 0 && skill < kSkills ? skill : 0)];
}

SceneObject* BossController::templateOf(int projectileNum) const {
    switch (projectileNum) {
        case 0: return fireBoltProjectile.get();
        case 1: return frostBoltProjectile.get();
        case 2: return electricBoltProjectile.get();
        default: return nullptr;
    }
}

// On the master, with health left and no silence or chain holding the boss, the next attack is
// chosen (a different one each time, so the first is never skill 0) and thrown in ten seconds.
// Anywhere else, and while held, the cycle tries again in ten seconds.
void BossController::AttackCooldown() {
    if (isMaster() && bossHealth > 0 && isAbleToAttack) {
        int next = skillNumber;
        while (next == skillNumber) next = random().range(0, kSkills);
        skillNumber = next;
        schedule<&BossController::Attack>(kAttackPeriod);
        return;
    }
    schedule<&BossController::AttackCooldown>(kAttackPeriod);
}

void BossController::Attack() {
    if (bossHealth <= 0 || dying_ || leaving_) return;  // the cycle ends with the boss
    if (!isMaster()) {  // the master that chose this attack has left: the cycle goes on here
        AttackCooldown();
        return;
    }
    auto targets = world().findAllWithTag("Player");
    if (auto* local = world().findWithTag("LocalPlayer")) targets.push_back(local);

    if (random().range(0, 2) == 0) speakLater("BossVoice");
    const AttackKind& kind = attackOf(skillNumber);
    animationState = std::string(kind.state);
    ChangeAnimation();

    int targetId = 0;
    if (!targets.empty()) {
        playerToAttack = targets[static_cast<std::size_t>(random().range(0, static_cast<int>(targets.size())))];
        targetId = Player_Controller::viewIdOf(playerToAttack.get());
        auto* view = gameObject().getComponent<dv::game::GameNetworkView>();
        for (int i = 0; i < kind.boltCount; ++i) {
            const Bolt& bolt = kind.bolts[i];
            if (bolt.left)
                schedule<&BossController::SpawnLeftProjectile>(bolt.delay);
            else
                schedule<&BossController::SpawnRightProjectile>(bolt.delay);
            if (view)
                view->RPC("RemoteSpawnProjectile", RpcTarget::Others, std::string(bolt.left ? "left" : "right"),
                          bolt.delay, targetId, kind.projectileNum);
        }
    }
    if (skillNumber == 0) schedule<&BossController::StartAttack>(kStartAttackAfter);
    projectileToSend = templateOf(kind.projectileNum);
    projectileType = std::string(kind.type);
    attacks_.push_back(skillNumber);
    log().info("boss", "The boss attacks with {} at runner {} (of {})", kind.type, targetId, targets.size());
    AttackCooldown();
}

void BossController::StartAttack() {}

// The master's throw, repeated here. The arguments come from another client: a hand, delay or
// projectile outside what the master sends is dropped.
void BossController::RemoteSpawnProjectile(std::string direction, float time, int playerToSend, int projectileNum) {
    bool left = direction == "left";
    if ((!left && direction != "right") || !std::isfinite(time) || time < 0 || time > kMaxBoltDelay ||
        projectileNum < 0 || projectileNum >= kSkills) {
        log().warning("boss", "RemoteSpawnProjectile({}, {:g}, {}, {}) dropped: not a throw of the boss", direction,
                      time, playerToSend, projectileNum);
        return;
    }
    auto* view = world().system<dv::services::net::Network>().findView(playerToSend);
    playerToAttack = view ? &view->gameObject() : nullptr;
    projectileToSend = templateOf(projectileNum);
    projectileType = std::string(attackOf(projectileNum).type);
    if (left)
        schedule<&BossController::SpawnLeftProjectile>(time);
    else
        schedule<&BossController::SpawnRightProjectile>(time);
}

void BossController::SpawnLeftProjectile() { spawnBolt(true); }

void BossController::SpawnRightProjectile() { spawnBolt(false); }

// The spell sound and a bolt from the hand at the target, carrying the boss's sender number.
void BossController::spawnBolt(bool left) {
    if (PrefKeys::isOn(world().prefs(), PrefKeys::Sound))
        if (auto* sounds = SoundContainer::Shared(world())) {
            const auto& list = projectileType == "fire"    ? sounds->bossFireSpell
                               : projectileType == "frost" ? sounds->bossIceSpell
                                                           : sounds->bossElectricSpell;
            playSoundNow(SoundContainer::pick(list, random()), "BossSpellSound");
        }
    SceneObject* target = playerToAttack.get();
    if (!target) return;  // the runner is gone (or was never known here)
    SceneObject* hand = (left ? bossLeftHandProjectileSpawn : bossRightHandProjectileSpawn).get();
    auto from = hand ? hand->transform.position() : transform().position();
    dv::game::launchProjectile(world(), projectileToSend.get(), from, *target, projectileType, kBoltSender);
}
