// BossController: its parts, the start, following the leader, the height lock, the animation
// states, leaving at the boss-finish marker and dying.
#include "game/enemy/boss_controller.h"

#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/voice_over_container.h"
#include "game/networking/match_room.h"
#include "game/player/projectile.h"
#include "services/net/network.h"

using dv::engine::SceneObject;

namespace {
struct AnimationRow {
    std::string_view state;
    std::string_view animation;
    bool returnsToIdle;
};
constexpr AnimationRow kAnimations[] = {
    {"idle", "Idle", false},           {"attack1", "Attack1", true}, {"attack2", "Attack2", true},
    {"attack3", "Attack3", true},      {"attack4", "Attack4", true}, {"takedamage", "TakeDamage", true},
    {"exit", "Exit", false},           {"die", "Die", false},
};

const AnimationRow* animationRowOf(std::string_view state) {
    for (const auto& row : kAnimations)
        if (row.state == state) return &row;
    return nullptr;
}

constexpr dv::engine::Vec3 kLeftHand{-0.8f, 1.4f, 0.2f};
constexpr dv::engine::Vec3 kRightHand{0.8f, 1.4f, 0.2f};

SceneObject& child(dv::engine::World& world, SceneObject& parent, const char* name, dv::engine::Vec3 at) {
    auto& o = world.createObject(name, &parent);
    o.transform.localPosition = at;
    return o;
}

// A bolt template: launched copies fly, the template itself stays switched off.
SceneObject& boltTemplate(dv::engine::World& world, SceneObject& boss, const char* name) {
    auto& o = world.createObject(name, &boss);
    o.setActive(false);
    o.addComponent<dv::game::HomingProjectile>();
    o.addComponent<dv::engine::ParticleEffect>().loop = true;
    return o;
}
}  // namespace

// ---- parts and start ----

void BossController::onCreate() {
    receive<"TakeDamage", &BossController::TakeDamage>();
    receive<"StartDamageEffect", &BossController::StartDamageEffect>();
    receive<"RemoteSpawnProjectile", &BossController::RemoteSpawnProjectile>();
    receive<"StableBossY", &BossController::StableBossY>();
    receive<"DeStableBossY", &BossController::DeStableBossY>();
    if (!bossAnimator) bossAnimator = gameObject().getComponent<dv::engine::Animator>();
    ensureParts();
}

// What a boss needs and the scene did not give it: hands, bolts, its frost and fire effects and
// the stand-in for an empty place.
void BossController::ensureParts() {
    auto& w = world();
    SceneObject& me = gameObject();
    if (!bossLeftHandProjectileSpawn) bossLeftHandProjectileSpawn = &child(w, me, "LeftHandSpawn", kLeftHand);
    if (!bossRightHandProjectileSpawn) bossRightHandProjectileSpawn = &child(w, me, "RightHandSpawn", kRightHand);
    if (!fireBoltProjectile) fireBoltProjectile = &boltTemplate(w, me, "FireBolt");
    if (!frostBoltProjectile) frostBoltProjectile = &boltTemplate(w, me, "FrostBolt");
    if (!electricBoltProjectile) electricBoltProjectile = &boltTemplate(w, me, "ElectricBolt");
    if (!Frost_After) {
        auto& frost = child(w, me, "Frost_After", {});
        frost.setActive(false);  // so it does not play the moment it is made
        auto& particles = frost.addComponent<dv::engine::ParticleEffect>();
        particles.playOnAwake = false;
        particles.duration = 3.0f;
        frost.setActive(true);
        Frost_After = &frost;
    }
    if (!Ground_Damage) Ground_Damage = dv::game::particleTemplate("Ground_Damage", 3.0f, false);
    if (!nullTransform) {
        auto& stand = w.createObject("NullTransform");
        stand.transform.localPosition = {0, 0, kNullZ};
        nullTransform = &stand;
    }
}

void BossController::onStart() { enter(); }

// The boss comes on: its health, the match room, and (outside the tutorial) the attack cycle.
// A call that reaches the boss in the tick it was switched on, before its start, starts it.
void BossController::enter() {
    if (entered_) return;
    entered_ = true;
    if (auto* network = world().find("Network")) networkHandler = network->getComponent<dv::game::MatchRoom>();
    bool tutorial = networkHandler && networkHandler->isTutorial;
    bossHealth = maxBossHealth = tutorial ? kTutorialHealth : kRaceHealth;
    isAbleToAttack = true;
    log().info("boss", "The boss enters the course with {:g} health", bossHealth);
    if (!tutorial) AttackCooldown();
}

bool BossController::isMaster() const {
    return world().system<dv::services::net::Network>().isMasterClient();
}

// ---- following the leader ----

void BossController::onFrame() {
    if (entered_) follow();
}

// The leader is the runner strictly ahead of both others; on a tie the last leader's z and y
// stay, so the boss keeps its distance.
void BossController::follow() {
    dv::game::MatchRoom* match = networkHandler.get();
    SceneObject* places[3] = {match ? match->Player1.get() : nullptr, match ? match->Player2.get() : nullptr,
                              match ? match->Player3.get() : nullptr};
    SceneObject* stand = nullTransform.get();
    for (auto*& p : places)
        if (!p) p = stand;
    player1Transform = places[0];
    player2Transform = places[1];
    player3Transform = places[2];
    auto zOf = [](SceneObject* o) { return o ? o->transform.position().z : kNullZ; };
    for (int i = 0; i < 3; ++i) {
        float z = zOf(places[i]);
        if (z > zOf(places[(i + 1) % 3]) && z > zOf(places[(i + 2) % 3]) && places[i]) {
            nearestPlayer = z;
            nearestPlayerY = places[i]->transform.position().y;
            break;
        }
    }
    if (!isFollowingPlayers) return;
    auto pos = transform().position();
    if (isBossYFixed) pos.y = nearestPlayerY + kFixedHeightOffset;
    pos.z = nearestPlayer + kLeadDistance;
    transform().setPosition(pos);
}

void BossController::StableBossY() {
    if (!isBossYFixed) log().info("boss", "StableBossY: the boss's height follows the leader");
    isBossYFixed = true;
}

void BossController::DeStableBossY() {
    if (isBossYFixed) log().info("boss", "DeStableBossY: the boss keeps its height");
    isBossYFixed = false;
}

// ---- animation ----

// Applies animationState to the boss animator. An attack or hit pose goes back to idle 4 s after
// it began; the same state applied again (the master's stream repeats it) starts no second
// return. A dying boss stays dying whatever a late stream says.
void BossController::ChangeAnimation() {
    if (dying_) animationState = "die";
    const AnimationRow* row = animationRowOf(animationState);
    if (!row) return;
    bool changed = appliedState_ != row->state;
    appliedState_ = std::string(row->state);
    if (auto* animator = bossAnimator.get()) {
        animator->crossFade(row->animation, kCrossFade, 0);
        if (row->state == "die") animator->setBool("isDead", true);
    }
    if (row->returnsToIdle && changed) schedule<&BossController::ReturnToIdle>(kReturnToIdleAfter);
}

void BossController::ReturnToIdle() {
    if (dying_ || leaving_) return;  // a dying or leaving boss does not stand idle again
    animationState = "idle";
    ChangeAnimation();
}

// ---- leaving and dying ----

// The boss-finish marker: every runner that crosses it sends DisappearBoss, so only the first
// call that finds the boss on the course and alive sends it off.
void BossController::Disappear() {
    ++disappearCalls_;
    if (!entered_ || leaving_ || dying_) return;
    leaving_ = true;
    log().info("boss", "The boss leaves the course");
    speakLater("BossEnding");
    animationState = "exit";
    ChangeAnimation();
    stopParticles();
    schedule<&BossController::DisappearExtension>(kExtensionAfter);
}

void BossController::DisappearExtension() {
    isFollowingPlayers = false;
    crossFadeParent("Dark_Mage_Exit");
    bossHealth = 0;
    schedule<&BossController::RemoveBoss>(kRemoveAfterExit);
}

void BossController::Die() {
    crossFadeParent("Dark_Mage_Exit");
    stopParticles();
    isFollowingPlayers = false;
    schedule<&BossController::RemoveBoss>(kRemoveAfterDeath);
}

void BossController::RemoveBoss() {
    SceneObject* root = gameObject().parent();
    log().info("boss", "The boss is removed from the course");
    world().destroy(root ? *root : gameObject());
}

void BossController::stopParticles() { dv::engine::ParticleEffect::stopAll(gameObject()); }

void BossController::crossFadeParent(std::string_view state) {
    SceneObject* root = gameObject().parent();
    auto* animator = root ? root->getComponent<dv::engine::Animator>() : nullptr;
    if (animator) animator->crossFade(state, kCrossFade, 0);
}

// ---- sounds ----

void BossController::speakLater(std::string_view family) {
    startRoutine(playSoundLater(kSoundDelay, std::string(family), {}));
}

// After `delay`, with the sound on: a clip of the voice family in the player's language (or the
// given clip) from a fresh audio source under the boss.
dv::engine::Routine BossController::playSoundLater(float delay, std::string family, std::string clip) {
    co_await dv::engine::wait(delay);
    if (!PrefKeys::isOn(world().prefs(), PrefKeys::Sound)) co_return;
    if (!family.empty()) {
        auto* voices = VoiceOverContainer::Shared(world());
        if (!voices) co_return;
        auto picked = voices->pick(family, PrefKeys::text(world().prefs(), PrefKeys::Language), random());
        if (!picked) co_return;  // no line in this language
        clip = picked->clip;
    }
    playSoundNow(clip, family.empty() ? "BossSound" : "BossVoice");
}

void BossController::playSoundNow(const std::string& clip, const char* holder) {
    if (clip.empty()) return;
    auto& source = world().createObject(holder, &gameObject());
    auto& audio = source.addComponent<dv::engine::AudioSource>(clip);
    audio.volume = 1.0f;
    audio.play();
    world().destroy(source, world().system<dv::engine::AudioClips>().length(clip) + 0.1f);
}
