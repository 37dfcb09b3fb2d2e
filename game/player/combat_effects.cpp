// Player_Controller: what the combat code needs around the runner - the calls it receives, the
// runner's own effect objects and projectile templates, the scene's shared effect, sound and
// announcement containers, and the small lookups the combat sources share.
#include "engine/audio/audio_source.h"
#include "engine/audio/particle_effect.h"
#include "engine/world.h"
#include "game/containers/preference_keys.h"
#include "game/containers/effects_container.h"
#include "game/containers/sound_container.h"
#include "game/containers/special_list_container.h"
#include "game/networking/player_model_assigner.h"
#include "game/player/combat_util.h"
#include "game/player/player_controller.h"
#include "game/player/projectile.h"
#include "services/net/network.h"

namespace dv::game::combat {

// Searches upwards from the object, so a runner's child object still finds the runner's view. A
// null object gives null, which lets callers pass a failed lookup straight in.
GameNetworkView* viewOf(const engine::SceneObject* object) {
    return object ? object->getComponentInParent<GameNetworkView>() : nullptr;
}

// Looks on the object itself only, unlike viewOf: a child of a runner has a view here but no
// runner.
Player_Controller* runnerOf(const engine::SceneObject* object) {
    return object ? object->getComponent<Player_Controller>() : nullptr;
}

bool isBossTarget(const engine::SceneObject* object) {
    return object && object->compareTag("BossTarget");
}

std::vector<engine::SceneObject*> allRunners(engine::World& world) {
    auto list = world.findAllWithTag("Player");
    // The local runner has a tag of its own, so the "Player" search misses it. It is added last,
    // and left out when the scene has none.
    if (auto* local = world.findWithTag("LocalPlayer")) list.push_back(local);
    return list;
}

Player_Controller* runnerWithView(engine::World& world, int viewId) {
    // 0 is what viewIdOf returns for an object without a view, so it must not be matched against
    // the runners.
    if (viewId == 0) return nullptr;
    for (auto* r : allRunners(world))
        if (auto* pc = r->getComponent<Player_Controller>(); pc && pc->viewId() == viewId) return pc;
    return nullptr;
}

bool soundOff(engine::World& world) {
    return !PrefKeys::isOn(world.prefs(), PrefKeys::Sound);
}

// Each container is looked up separately before it is made, so a scene that brings only some of
// them gets just the rest, and the next runner's call does not build a second set.
void ensureCombatScene(engine::World& world) {
    if (!EffectsContainer::Shared(world)) {
        auto& holder = world.createObject("EffectsContainer");
        holder.addComponent<EffectsContainer>().useDefaults();
    }
    if (!SoundContainer::Shared(world)) {
        auto& holder = world.createObject("SoundContainer");
        holder.addComponent<SoundContainer>().useDefaults();
    }
    if (!SpecialListContainer::listContainer(world)) {
        auto& holder = world.createObject("SpecialListContainer");
        auto& list = holder.addComponent<SpecialListContainer>();
        buildAnnouncements(world, holder, list);
    }
}

}  // namespace dv::game::combat

namespace {
using dv::engine::SceneObject;
using dv::engine::World;

// A particle effect object under the runner; switched off ones wait to be switched on.
SceneObject& effectObject(World& world, SceneObject& runner, const char* name, float seconds,
                          bool active = true) {
    auto& o = world.createObject(name, &runner);
    o.setActive(false);  // set up before it can play on being switched on
    auto& p = o.addComponent<dv::engine::ParticleEffect>();
    p.playOnAwake = false;
    p.duration = seconds;
    // Comes last, so an object that starts active already has its final playOnAwake and duration.
    o.setActive(active);
    return o;
}

SceneObject& projectileTemplate(World& world, SceneObject& runner, const char* name) {
    auto& o = world.createObject(name, &runner);
    o.setActive(false);  // a template: launched copies fly, this one stays put
    o.addComponent<dv::game::HomingProjectile>();
    // Looped because no duration is set for a projectile here, unlike the timed effects of
    // effectObject.
    o.addComponent<dv::engine::ParticleEffect>().loop = true;
    return o;
}

}  // namespace

// The strings are the names senders pass to RPC, as TakeDamage does with "AddToScore". Renaming a
// method is harmless to the protocol, but changing a string on one side alone leaves the call
// without a receiver.
void Player_Controller::onCombatCreate() {
    receive<"TakeDamage", &Player_Controller::TakeDamage>();
    receive<"PlayEffectOnRemotePlayer", &Player_Controller::PlayEffectOnRemotePlayer>();
    receive<"StartDamageEffect", &Player_Controller::StartDamageEffect>();
    receive<"SpawnDamageIndicator", &Player_Controller::SpawnDamageIndicator>();
    receive<"AddToScore", &Player_Controller::AddToScore>();
    receive<"StartSpecialParticleRemote", &Player_Controller::StartSpecialParticleRemote>();
    receive<"DeployShieldRemote", &Player_Controller::DeployShieldRemote>();
    dv::game::combat::ensureCombatScene(world());
    ensureCombatEffects();
}

// The effect objects a runner carries, made for a runner template that does not bring its own.
void Player_Controller::ensureCombatEffects() {
    World& w = world();
    SceneObject& me = gameObject();
    // Fills a field only while it is empty, so an object the runner template already supplies is
    // kept with its own settings. The field is taken by reference because the new object is stored
    // straight into it.
    auto make = [&](dv::engine::Ref<SceneObject>& field, const char* name, float seconds,
                    bool active = true) {
        if (!field) field = &effectObject(w, me, name, seconds, active);
    };
    make(Shield, "Shield", 4.0f);
    make(Tear_Spray, "Tear_Spray", 1.0f);
    // The trailing false leaves the object switched off, so it has to be activated before it can
    // be seen. The calls without it create an active object whose effect does not play on awake.
    make(Red_Flash, "Red_Flash", 1.0f, false);
    make(Green_Flash, "Green_Flash", 1.0f, false);
    make(Blue_Flash, "Blue_Flash", 1.0f, false);
    make(Eagle_Effect, "Eagle_Effect", 1.5f);
    make(Ground_Crack, "Ground_Crack", 1.5f);
    make(Whirl_Effect, "Whirl_Effect", 1.5f);
    make(Claw_Effects[0], "Claw_Effect_1", 1.0f);
    make(Claw_Effects[1], "Claw_Effect_2", 1.0f);
    make(Katana_Slash, "Katana_Slash", 1.0f);
    make(Katana_Light, "Katana_Light", 2.0f, false);
    make(Music_Effect, "Music_Effect", 1.5f);
    make(Frost_After, "Frost_After", 3.0f);
    // A bare object with no particle effect, which is why it does not go through make.
    if (!Katana_Target) Katana_Target = &w.createObject("Katana_Target", &me);
    // A parent with two effects below it. The field refers to the parent, so code that plays the
    // notes has to reach the effects through its children.
    if (!Notes_Effect) {
        auto& notes = w.createObject("Notes_Effect", &me);
        effectObject(w, notes, "Notes_1", 1.5f);
        effectObject(w, notes, "Notes_2", 1.5f);
        Notes_Effect = &notes;
    }
    if (!Ground_Damage) Ground_Damage = &effectObject(w, me, "Ground_Damage", 3.0f, false);
    if (!Fireball) Fireball = &projectileTemplate(w, me, "Fireball");
    if (!Frost_Bolt) Frost_Bolt = &projectileTemplate(w, me, "Frost_Bolt");
    if (!projectileOutput) {
        auto& out = w.createObject("ProjectileOutput", &me);
        // An offset in the runner's local space, 1.2 on y and 0.6 on z, so the launch point moves
        // and turns with the runner.
        out.transform.localPosition = {0, 1.2f, 0.6f};
        projectileOutput = &out;
    }
}

// ---- lookups ----

std::string Player_Controller::profileName() const {
    // A bot is driven by the master client, so the owner of its view is a player and that nickname
    // would be wrong for the bot. The assigner holds the announced one; it sits at the runner's
    // root, hence the search through the parents.
    if (auto* assigner = gameObject().getComponentInParent<PlayerModelAssigner>();
        assigner && assigner->isBot)
        return assigner->characterNickname;
    auto* view = networkView.get();
    const auto* owner = view ? view->owner() : nullptr;
    // Without a view or an owner the name is empty, so callers need no null check but must accept
    // an empty string.
    return owner ? owner->nickname : std::string();
}

// Returns 0 when the object is null or has no view; runnerWithView turns that value into no
// runner.
int Player_Controller::viewIdOf(const SceneObject* object) {
    auto* view = dv::game::combat::viewOf(object);
    return view ? view->viewId : 0;
}

bool Player_Controller::soundOff() const {
    return dv::game::combat::soundOff(world());
}

// Sends through the target's view, not this runner's, so the call is addressed to the target's
// object. False means the target is null or has no view, or that sendChecked itself returned
// false; the args are consumed only when a view was found.
bool Player_Controller::sendOn(const SceneObject* target, std::string_view method,
                               dv::services::net::RpcTarget to, std::vector<dv::services::net::RpcArg> args) {
    auto* view = dv::game::combat::viewOf(target);
    return view && view->sendChecked(method, to, std::move(args));
}

// A skill effect on this runner, silenced with the sound off, removed after its lifetime.
SceneObject& Player_Controller::showEffect(const dv::game::EffectTemplate& templ, float lifetime) {
    // The sound preference is read at the moment of spawning and handed to spawnEffect. The effect
    // is parented to this runner.
    SceneObject& effect = dv::game::spawnEffect(world(), templ, &gameObject(), soundOff());
    // Removal runs as a routine, so this method returns at once. The returned reference must not
    // be used after the lifetime has passed.
    startRoutine(RemoveObject(&effect, lifetime));
    return effect;
}

void Player_Controller::playEffectSound(float delay, const std::string& clip) {
    // An empty clip name starts no routine. SpawnDamageIndicator, for example, passes a delay of
    // 0.1 with the interface's dangerSound.
    if (!clip.empty()) startRoutine(PlayAudioWithDelay(delay, clip, "effect"));
}
