/*
 * Launches bolts and decides what their flight and hit do. launchProjectile wires the flight's two
 * hooks to the rule on the same object: approach runs each frame until it has warned, and applyHit
 * runs once at the target. Each client evaluates the hit on its own bolt, but only the one that
 * passes appliesHere sends the resulting calls to all.
 */
#include "game/player/projectile_rule.h"

#include "engine/audio/particle_effect.h"
#include "engine/world.h"
#include "services/net/network.h"
#include "game/containers/effects_container.h"
#include "game/player/runner_hooks.h"
#include "game/player/combat_util.h"
#include "game/player/player_controller.h"
#include "game/player/projectile.h"

using dv::services::net::RpcTarget;

namespace dv::game {

// An unlisted type gives 0, and the hit is still sent with that number.
int ProjectileRule::skillNumberOf(std::string_view type) {
    if (type == "fire") return 2;
    if (type == "frost") return 3;
    if (type == "electric") return 8;
    return 0;
}

// The client that owns the one who decides the hit applies it: for the boss's bolts the target's
// owner, for a runner's bolts the shooter's owner. Bots are owned by the master, so their bolts
// land and bolts aimed at them land, each on exactly one client.
bool ProjectileRule::appliesHere(engine::World& world, int sender, int targetViewId) {
    auto& net = world.system<dv::services::net::Network>();
    // With sender 99 and target view 1001 this looks up 1001; with sender 1002 and the same target
    // it looks up 1002. If the view isn't found, the hit is not applied on this client.
    auto* decider = net.findView(sender == kBossSender ? targetViewId : sender);
    return decider && decider->viewId != 0 && decider->isMine();
}

void ProjectileRule::approach(HomingProjectile& projectile) {
    if (warned) return;
    if (world().find(EffectsContainer::kDamageCircle)) return;  // a warning already shows
    if (projectile.distanceToTarget() >= kWarningDistance) return;
    auto* target = projectile.target.get();
    auto* view = combat::viewOf(target);
    auto* runner = combat::runnerOf(target);
    if (!runner || !view || !view->isMine()) return;
    runner->SpawnDamageIndicator();
    // Set only once the indicator has been requested. A bolt held back by a circle already
    // showing, or still 50 units or more away, tries again on later frames.
    warned = true;
}

void ProjectileRule::applyHit(HomingProjectile& projectile) {
    auto* target = projectile.target.get();
    auto* view = combat::viewOf(target);
    if (!target || !view || !appliesHere(world(), projectile.sender, view->viewId)) return;
    const std::string& type = projectile.type;
    // The boss branch returns before the tag test below, so a boss target needs no player tag.
    if (combat::isBossTarget(target)) {
        if (auto* boss = target->getComponentInParent<dv::game::BossTarget>()) boss->GiveScore(projectile.sender);
        view->RPC("TakeDamage", RpcTarget::All, false);
        view->RPC("StartDamageEffect", RpcTarget::All, type);
        return;
    }
    if (!target->compareTag("Player") && !target->compareTag("LocalPlayer")) return;
    // Both names stay empty when no runner matches the sender; the damage is still sent.
    std::string character, profile;
    if (projectile.sender == kBossSender) {
        character = "boss";
        profile = "Boss";
    } else if (auto* shooter = combat::runnerWithView(world(), projectile.sender)) {
        character = shooter->character_name;
        profile = shooter->profileName();
    }
    view->RPC("StopSending", RpcTarget::All);
    // The type travels twice: "frost" goes out as skill number 3 here and as the word itself in
    // StartDamageEffect.
    view->RPC("TakeDamage", RpcTarget::All, character, profile, skillNumberOf(type), projectile.sender,
              false);
    view->RPC("StartDamageEffect", RpcTarget::All, type);
}

engine::SceneObject& launchProjectile(engine::World& world, const engine::SceneObject* templ,
                                      engine::Vec3 from, engine::SceneObject& target, std::string type,
                                      int sender) {
    std::string name = templ ? templ->name() + "(Clone)" : "Projectile(Clone)";
    auto& bolt = world.createObject(std::move(name));
    // Kept inactive until the target, sender and hooks are set, so the flight doesn't start half
    // configured; a frame without a target would destroy the bolt.
    bolt.setActive(false);  // set up, then launched
    bolt.transform.setPosition(from);
    auto& particles = bolt.addComponent<engine::ParticleEffect>();
    particles.loop = true;
    auto& flight = bolt.addComponent<HomingProjectile>();
    // Without a template, or with one lacking a HomingProjectile, the defaults stay: 24 units per
    // second, a 0.5 hit radius and 8 seconds of flight.
    if (templ)
        if (auto* settings = templ->getComponent<HomingProjectile>()) flight.copySettings(*settings);
    flight.target = &target;
    flight.type = std::move(type);
    flight.sender = sender;
    auto& rule = bolt.addComponent<ProjectileRule>();
    // The hooks hold a Ref and check it on each call, so they do nothing once the rule is gone.
    engine::Ref<ProjectileRule> ruleRef(&rule);
    flight.onFlight = [ruleRef](HomingProjectile& p) {
        if (auto* r = ruleRef.get()) r->approach(p);
    };
    flight.onHit = [ruleRef](HomingProjectile& p) {
        if (auto* r = ruleRef.get()) r->applyHit(p);
    };
    bolt.setActive(true);
    return bolt;
}

}  // namespace dv::game
