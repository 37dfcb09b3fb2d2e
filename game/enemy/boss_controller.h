#pragma once
// BossController: the boss of the race course ("DarkMage", tag "Boss", a scene view owned by the
// room's master), a floating mage that keeps 15 units ahead of the leading runner, throws bolts
// at random runners every ten seconds and can be damaged by the runners' skills. NetworkInitiate
// switches it on with SpawnBoss (its start) and sends it off with DisappearBoss (Disappear); it
// dies when its health runs out. The master chooses the attacks and their targets and streams
// the animation state and health (BossSync); every client shows the throws and the effects. In
// the tutorial it has less health and never attacks.
//
// Sources: boss_controller.cpp (parts, start, following, animation, leaving and dying),
// boss_attacks.cpp (the attack cycle and the bolts), boss_damage.cpp (damage, score, effects).
//
// Three rules keep the boss sound in a room of several clients:
// - a "fire_all"/"frost_all" effect reaches every client, but only the caster's client sends the
//   TakeDamage it costs, so one hit costs 25 whatever the number of players;
// - the death steps (state, Die, target rebuild, voice, DefeatBoss) run once, on the first hit
//   that ends the health; later hits change nothing;
// - a boss that is leaving or dying takes no more damage, does not start attacks, and neither
//   returns to idle nor leaves a second time.
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "game/containers/effects_container.h"
#include "game/networking/catalogue_receiver.h"
#include "game/player/runner_hooks.h"

namespace dv::game {
class MatchRoom;
}

class BossController : public dv::game::BossTarget, public dv::game::CatalogueReceiver<BossController> {
  public:
    static constexpr std::string_view kReceiver = "BossController";

    static constexpr float kRaceHealth = 250.0f;
    static constexpr float kTutorialHealth = 75.0f;
    static constexpr float kCommonDamage = 25.0f;
    static constexpr float kUltimateDamage = 50.0f;
    static constexpr float kAttackPeriod = 10.0f;
    static constexpr float kLeadDistance = 15.0f;
    static constexpr float kFixedHeightOffset = 1.0f;
    static constexpr float kCrossFade = 0.3f;
    static constexpr float kReturnToIdleAfter = 4.0f;
    static constexpr float kAttackBlockSeconds = 5.0f;  // real time
    static constexpr int kBoltSender = 99;
    static constexpr float kSoundDelay = 0.1f;
    static constexpr float kDieAfter = 2.0f;
    static constexpr float kRemoveAfterDeath = 1.0f;
    static constexpr float kExtensionAfter = 1.2f;
    static constexpr float kRemoveAfterExit = 6.5f;
    static constexpr float kAllDamageAfter = 0.7f;
    // Where the stand-in for an empty place stands: far behind any runner, so it never leads.
    static constexpr float kNullZ = -100000.0f;
    // The longest bolt delay another client accepts in RemoteSpawnProjectile.
    static constexpr float kMaxBoltDelay = 10.0f;

    // ---- fields ----
    // bossHealth and maxBossHealth: BossTarget
    dv::engine::Ref<dv::game::MatchRoom> networkHandler;
    dv::engine::Ref<dv::engine::SceneObject> player1Transform, player2Transform, player3Transform;
    dv::engine::Ref<dv::engine::SceneObject> nullTransform;
    dv::engine::Ref<dv::engine::SceneObject> bossLeftHandProjectileSpawn, bossRightHandProjectileSpawn;
    dv::engine::Ref<dv::engine::SceneObject> projectileToSend;
    std::string projectileType;
    dv::engine::Ref<dv::engine::SceneObject> fireBoltProjectile, frostBoltProjectile, electricBoltProjectile;
    dv::engine::Ref<dv::engine::Animator> bossAnimator;
    std::string animationState = "idle";
    float nearestPlayer = 0;
    float nearestPlayerY = 0;
    dv::engine::Ref<dv::engine::SceneObject> playerToAttack;
    int playerNetworkID = 0;  // scene value; nothing reads it
    int skillNumber = 0;
    bool isAbleToAttack = false;
    bool isFollowingPlayers = true;
    bool isBossYFixed = false;
    dv::engine::Ref<dv::engine::SceneObject> Frost_After;
    dv::game::EffectTemplate Ground_Damage;

    // ---- engine callbacks ----
    void onCreate() override;
    void onStart() override;
    void onFrame() override;

    // ---- the attack cycle (boss_attacks.cpp) ----
    void AttackCooldown();
    void Attack();
    void StartAttack();  // scheduled by the fire attack; does nothing
    void RemoteSpawnProjectile(std::string direction, float time, int playerToSend, int projectileNum);
    void SpawnLeftProjectile();
    void SpawnRightProjectile();

    // ---- damage, score and effects (boss_damage.cpp) ----
    void TakeDamage(bool isUltimate);
    void GiveScore(int senderID) override;
    void StartDamageEffect(std::string damageType);

    // ---- height, animation, leaving and dying (boss_controller.cpp) ----
    void StableBossY();
    void DeStableBossY();
    void ChangeAnimation();
    void ReturnToIdle();
    void Disappear();
    void DisappearExtension();
    void Die();
    void RemoveBoss();

    // What an attack throws, by skill number (0 fire, 1 frost, 2 electric).
    struct Bolt {
        bool left;
        float delay;
    };
    struct AttackKind {
        std::string_view state;
        std::string_view type;
        int projectileNum;
        Bolt bolts[2];
        int boltCount;
    };
    static const AttackKind& attackOf(int skill);

    // ---- state for the match, the HUD and tests ----
    bool hasEntered() const { return entered_; }
    bool isDying() const { return dying_; }
    bool isLeaving() const { return leaving_; }
    int disappearCalls() const { return disappearCalls_; }
    // Attacks this client performed as master, oldest first (skill numbers).
    const std::vector<int>& attacksMade() const { return attacks_; }

  private:
    void enter();
    void ensureParts();
    void follow();
    bool isMaster() const;
    dv::engine::SceneObject* templateOf(int projectileNum) const;
    void spawnBolt(bool left);
    void stopParticles();
    void crossFadeParent(std::string_view state);
    // A voice line of the boss (a VoiceOverContainer family) 0.1 s from now, in the player's
    // language; hit sounds ("BossHitGlobal") play in every language.
    void speakLater(std::string_view family);
    dv::engine::Routine playSoundLater(float delay, std::string family, std::string clip);
    void playSoundNow(const std::string& clip, const char* holder);
    dv::engine::Routine blockAttacks();
    dv::engine::Routine damageAllLater(dv::engine::Ref<dv::engine::SceneObject> effect, bool sendsDamage);
    dv::engine::SceneObject* showEffect(const dv::game::EffectTemplate& templ);

    bool entered_ = false;
    bool dying_ = false;
    bool leaving_ = false;
    std::string appliedState_;
    int disappearCalls_ = 0;
    std::vector<int> attacks_;
};
