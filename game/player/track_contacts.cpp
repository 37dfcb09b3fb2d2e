// Player_Controller: what the runner does when its volume enters the track's volumes, the
// obstacle hit rule, and the environment effects of breakable and burning objects.
#include <string_view>
#include <utility>

#include "engine/audio/particle_effect.h"
#include "engine/physics/collider.h"
#include "engine/world.h"
#include "game/player/player_controller.h"
#include "game/player/runner_assets.h"
#include "game/track/action_events.h"
#include "game/track/mesh_explosion.h"

using dv::services::net::RpcTarget;
namespace assets = dv::game::runner_assets;

namespace {
// Protection after an obstacle hit. It outlasts the longest return in kHitRules, 2.0 s, so a
// runner coming back from a dash hit still has 0.5 s before it can be hit again.
constexpr float kGraceSeconds = 2.5f;
constexpr float kPromptFade = 0.4f;

// What a marker asks of the player, for the log.
std::string_view markerWhat(std::string_view word) {
    // These are the words TutorialPrompts::promptFor knows, so a new action needs an entry in both
    // places. An unknown word only changes the log text.
    static constexpr std::pair<std::string_view, std::string_view> kAsks[] = {
        {"up", "swipe up to jump"},
        {"down", "swipe down to slide"},
        {"left", "swipe left"},
        {"right", "swipe right"},
        {"wallLeft", "swipe left into the wall run"},
        {"tap", "press the common skill"},
        {"ultTap", "press the ultimate and choose a target"},
        {"defTap", "raise the shield"},
        {"boss", "read the boss card and tap to continue"},
    };
    for (const auto& [action, ask] : kAsks)
        if (action == word) return ask;
    return "no prompt for this action";
}

// A name shorter than the prefix is fine: substr stops at the end of s and the comparison fails.
bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The obstacle hit rule: which runner states an obstacle hits and how the runner gets up. The
// first matching row decides; every other combination passes.
struct HitRule {
    std::string_view obstacle;
    std::string_view states[2];
    std::string_view hitState;
    bool fromDash;       // isReturningFromDash, back through changeStateToRunFromSlide
    float returnAfter;   // seconds until the return call
};
// No obstacle and state pair stands in two rows, so their order does not matter now; an
// overlapping row would have to go first to win. The pairs left out are the dodges: a jump passes
// a Land_Obstacle, a slide passes a Slide_Obstacle or a Hit_Obstacle.
constexpr HitRule kHitRules[] = {
    {"Land_Obstacle", {"run", ""}, "land_hit", false, 0.0f},
    {"Land_Obstacle", {"l_dash", "r_dash"}, "land_hit", true, 2.0f},
    {"Land_Obstacle", {"slide", ""}, "slide_hit", false, 0.0f},
    {"Slide_Obstacle", {"run", ""}, "land_hit", false, 0.0f},
    {"Slide_Obstacle", {"l_dash", "r_dash"}, "land_hit", true, 2.0f},
    {"Slide_Obstacle", {"jump", ""}, "jump_hit", false, 0.35f},
    {"Hit_Obstacle", {"jump", ""}, "jump_hit", false, 0.35f},
    {"Hit_Obstacle", {"run", ""}, "land_hit", false, 0.0f},
    {"Hit_Obstacle", {"l_dash", "r_dash"}, "land_hit", true, 2.0f},
};

// Null when either the object or its view is missing; callers test for that and skip the RPC.
dv::game::GameNetworkView* viewOn(dv::engine::World& world, std::string_view objectName) {
    auto* o = world.find(objectName);
    return o ? o->getComponent<dv::game::GameNetworkView>() : nullptr;
}

// The draw follows the array's size, so a sound list can grow without a change here, but it must
// not be empty.
template <std::size_t N>
std::string pick(dv::engine::Random& random, const std::array<std::string_view, N>& list) {
    return std::string(list[static_cast<std::size_t>(random.range(0, static_cast<int>(N)))]);
}
}  // namespace

// A "Slide_Obstacle" met in "l_dash" skips the run row and takes the dash row: "land_hit", with
// the return due after 2 s. Met in "slide" it finds no row, and the runner passes.
bool Player_Controller::applyHitRule(dv::engine::Collider& obstacle) {
    const std::string& tag = obstacle.gameObject().tag();
    for (const auto& rule : kHitRules) {
        if (rule.obstacle != tag) continue;
        if (rule.states[0] != player_State && rule.states[1] != player_State) continue;
        // Leave right after this call: the reaction applies a new state, which a later row could
        // match.
        hitObstacle(obstacle, rule.hitState, rule.fromDash, rule.returnAfter);
        return true;
    }
    return false;
}

void Player_Controller::hitObstacle(dv::engine::Collider& obstacle, std::string_view hitState, bool fromDash,
                                    float returnAfter) {
    applyState(hitState, true);
    // Taken before remove(), since the collider must not be used after it.
    dv::engine::SceneObject& object = obstacle.gameObject();
    obstacle.remove();  // spent: the object stays, its volume cannot hit again
    isPlayerDashing = true;
    dashLock = true;
    if (fromDash) {
        isReturningFromDash = true;
        schedule<&Player_Controller::changeStateToRunFromSlide>(returnAfter);
    } else {
        schedule<&Player_Controller::changeStateToRun>(returnAfter);
    }
    isPlayerProtected = true;
    schedule<&Player_Controller::StopProjectingPlayer>(kGraceSeconds);
    EnableDisableAllButtons(false);
    // False is passed although protection has just been set. This is the hit that caused it, so an
    // "f_" object must still set the runner on fire.
    EnviromentInteraction(object, false);
    DisplayActionMesssage(ActionType::GotHit, "obstacle", character_name, lastUsedSkill);
}

void Player_Controller::onTriggerEnter(dv::engine::Collider& other) {
    dv::engine::SceneObject& object = other.gameObject();
    // Read before any reaction: a reaction may take the object off the track.
    const std::string name = object.name();
    const std::string tag = object.tag();

    // A protected runner still breaks "e_" objects but skips the hit rule, so the obstacle keeps
    // its volume and the runner its state. The checks below run either way.
    if (isPlayerProtected) EnviromentInteraction(object, true);
    else applyHitRule(other);

    // The same boost as skill 4, without using a slot. The RPC shows its particles on every
    // client, and the receiver does not read the target argument for skill 4.
    if (startsWith(name, "b_")) {
        speedLimit = kBoostSpeedLimit;
        schedule<&Player_Controller::NormalizeSpeed>(4.0f);
        if (auto* view = networkView.get()) view->RPC("StartCommonParticleRemote", RpcTarget::All, 4, 1001);
        startRoutine(PlayAudioWithDelay(0.1f, std::string(assets::kPickUpSound), "effect"));
    }
    if (tag == "EndScene") FinishGame();
    if (tag == "Wall_Run") canPlayerWallRun = true;
    // Only the owner's client sends, so other copies of this runner crossing the volume do not
    // repeat the calls. "BossFinish" below keeps the same rule.
    if (tag == "BossSpawn" && isOwnedHere()) {
        if (auto* view = viewOn(world(), "Network")) view->RPC("SpawnBoss", RpcTarget::AllBufferedViaServer);
        if (auto* view = viewOn(world(), "Game Master")) view->RPC("AssignBoss", RpcTarget::AllBufferedViaServer);
    }
    if (tag == "BossFinish" && isOwnedHere()) {
        if (auto* view = viewOn(world(), "Network")) view->RPC("DisappearBoss", RpcTarget::AllBufferedViaServer);
    }
    // A toggle: with the flag off the volume sends "StableBossY", and the next one sends
    // "DeStableBossY". The call has to be chosen before the flag flips.
    if (tag == "StableY") {
        const char* call = isPlayerYFixed ? "DeStableBossY" : "StableBossY";
        isPlayerYFixed = !isPlayerYFixed;
        auto* boss = world().findWithTag("Boss");
        auto* view = boss ? boss->getComponent<dv::game::GameNetworkView>() : nullptr;
        if (view) view->RPC(call, RpcTarget::AllViaServer);
        else log().info("runner", "{}: no boss on the course to tell", call);
    }
    // Comes last because it destroys the object.
    if (tag == "TutorialEvent") enterTutorialArea(object);
}

void Player_Controller::onTriggerExit(dv::engine::Collider& other) {
    if (other.compareTag("Wall_Run")) canPlayerWallRun = false;
}

// The runner is held in the area, in slow motion, until the filter sees the expected input.
void Player_Controller::enterTutorialArea(dv::engine::SceneObject& area) {
    // An area without ActionEvents is only logged. The runner is not held, as there would be no
    // expected input to release it.
    auto* events = area.getComponent<ActionEvents>();
    if (!events) {
        log().error("runner", "tutorial area {} has no ActionEvents", area.name());
        return;
    }
    isInActionArea = true;
    isTimeSlowing = true;
    movementSpeed = kTutorialAreaSpeed;
    // No row of kHitRules names this state, so obstacles do not hit a runner held here.
    player_State = "tutorial_block";
    actionAreaDirection = events->actionDirection;
    const std::string word = actionAreaDirection;
    auto* t = tutorial();
    auto* common = hudButton(&GameplayInterfaceContainer::commonSkillButton);
    auto* ultimate = hudButton(&GameplayInterfaceContainer::ultimateSkillButton);
    auto* defence = hudButton(&GameplayInterfaceContainer::defenceSkillButton);
    auto* u = ui();
    auto fadeIn = [](dv::engine::FadeGroup* g) {
        if (g) g->fadeTo(1.0f, kPromptFade);
    };
    auto setInteractable = [](dv::engine::Button* button, bool on) {
        if (button) button->interactable = on;
    };
    auto show = [](dv::engine::SceneObject* o) {
        if (o) o->setActive(true);
    };
    // Called for both words, so a plain "left" passes false and does not keep the line of an
    // earlier "wallLeft".
    if (t && (word == "left" || word == "wallLeft")) t->showWallRunLine(word == "wallLeft");
    fadeIn(t ? t->promptFor(word) : nullptr);
    // The branches open the input the area waits for. "defTap", for example, turns the common and
    // ultimate buttons off and the defence button on. Words without a branch, such as "up", get
    // only the prompt and the dark background.
    if (word == "wallLeft") {
        isSwipeBlock = false;
    } else if (word == "tap") {
        setInteractable(common, true);
    } else if (word == "ultTap") {
        // The button's object may still be hidden at this point, so making it interactable would
        // not be enough.
        if (ultimate) show(&ultimate->gameObject());
        show(u ? u->ultimateEffect.get() : nullptr);
        setInteractable(common, false);
        setInteractable(ultimate, true);
    } else if (word == "defTap") {
        if (defence) show(&defence->gameObject());
        setInteractable(common, false);
        setInteractable(ultimate, false);
        setInteractable(defence, true);
    } else if (word == "boss") {
        show(t ? t->proceedTouch.get() : nullptr);
    }
    fadeIn(t ? t->blackBGObj.get() : nullptr);
    // Destroyed so that the area holds the runner only once. The code after this uses the copied
    // word, not the area.
    world().destroy(area);
    currentTutorialState = word;
    log().info("tutorial", "marker \"{}\": {}", word, markerWhat(word));
}

void Player_Controller::EnviromentInteraction(dv::engine::SceneObject& object, bool isProtected) {
    const std::string& name = object.name();
    // Protection spares the runner, not the object: an "e_" object breaks either way and only the
    // message is dropped, while an "f_" object does nothing to a protected runner. Other names
    // have no effect.
    if (startsWith(name, "e_")) {
        dv::game::explodeObject(object);
        startRoutine(PlayAudioWithDelay(0.1f, pick(random(), assets::kDebrisSounds), "effect"));
        if (!isProtected) DisplayActionMesssage(ActionType::GotHit, "obstacle", character_name, lastUsedSkill);
    } else if (startsWith(name, "f_") && !isProtected) {
        setFire();
        startRoutine(PlayAudioWithDelay(0.1f, pick(random(), assets::kBurningSounds), "effect"));
        DisplayActionMesssage(ActionType::GotHit, "obstacle", character_name, lastUsedSkill);
    }
}

void Player_Controller::setFire() {
    auto& fire = world().createObject(std::string(assets::kFireEffectName), &gameObject());
    auto& flames = fire.addComponent<dv::engine::ParticleEffect>();
    // Autoplay is off and play() comes last, so the flames start with their duration already set.
    flames.playOnAwake = false;
    flames.duration = assets::kFireSeconds;
    flames.play();
    // The same constant times the flames and their object, so neither outlasts the other.
    world().destroy(fire, assets::kFireSeconds);
}
