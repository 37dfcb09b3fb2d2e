/*
 * Plays the local runner by reading the world each frame and answering with swipes and taps.
 * frame() first lets observe() compare the runner with what it remembers from the last frame, then
 * either advances the swipe under way or lets steer() choose a new one, and lastly pressButtons()
 * sends at most one tap. steer() gathers one lookAhead() list and puts every lane question to it
 * through nearestIn(). What must last between frames, such as the box index, the swipe and the
 * open target menu, lives in the RacePilot that the registered driver holds.
 */
#include "game/client/race_pilot.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/physics/collider.h"
#include "engine/ui/button.h"
#include "engine/world.h"
#include "game/client/autopilot.h"
#include "game/client/pilot_input.h"
#include "game/containers/effects_container.h"
#include "game/player/player_controller.h"
#include "game/containers/gameplay_interface_container.h"
#include "game/player/runner_hooks.h"
#include "game/track/mystery_box_controller.h"

namespace dv::game {

namespace {
// A volume counts for a lane when it overlaps this much on either side of the lane's centre. With
// laneX()'s fallback positions, lane 1 at 2.75 covers 1.95 to 3.55 and lane 0 covers -0.15 to
// 1.45, so a narrow volume falls in one lane and a wide one can block several.
constexpr float kLaneHalfWidth = 0.8f;
// Larger than any look-ahead distance, so an absent volume loses every "nearer than" comparison.
constexpr float kNone = 1e9f;

// How the pilot answers an obstacle in its lane.
enum class Answer { None, Jump, Slide, Dodge, Box };

// An obstacle tag decides before the box check. A collected box gives None, so it no longer draws
// the runner.
Answer answerTo(const engine::SceneObject& o, bool isBox) {
    const std::string& tag = o.tag();
    if (tag == "Land_Obstacle") return Answer::Jump;
    if (tag == "Slide_Obstacle") return Answer::Slide;
    if (tag == "Hit_Obstacle") return Answer::Dodge;
    if (!isBox) return Answer::None;
    auto* box = o.getComponent<MysteryBoxController>();
    return box && !box->isCollected ? Answer::Box : Answer::None;
}

// A volume's extent along x and z in the world, from its box collider.
struct Extent {
    float minX, maxX, minZ, maxZ;
};

// Returns false and leaves `out` untouched when there is no enabled box collider. Rotation is not
// read. For example, position z 50, scale z 2, collider centre z 1 and size z 4 give a middle of
// 52 and a half length of 4, so 48 to 56.
bool extentOf(const engine::SceneObject& o, Extent& out) {
    auto* box = o.getComponent<engine::BoxCollider>();
    if (!box || !box->enabled()) return false;
    engine::Vec3 p = o.transform.position();
    engine::Vec3 s = o.transform.lossyScale();
    // A mirrored object has a negative scale; without the absolute value its minimum and maximum
    // would swap places.
    float hx = std::abs(box->size.x * s.x) / 2, hz = std::abs(box->size.z * s.z) / 2;
    float cx = p.x + box->center.x * s.x, cz = p.z + box->center.z * s.z;
    out = {cx - hx, cx + hx, cz - hz, cz + hz};
    return true;
}

float laneX(Player_Controller& runner, int lane) {
    auto* t = runner.laneTransform[static_cast<std::size_t>(lane)].get();
    return t ? t->transform.position().x : 0.65f + 2.1f * static_cast<float>(lane);
}

// What the pilot sees ahead: every volume it may answer from just behind the runner to the
// farthest distance it looks, read in one walk over the world's objects each frame it steers.
struct Seen {
    Answer answer;
    Extent extent;
};

std::vector<Seen> lookAhead(engine::World& world, Player_Controller& runner, RacePilot::BoxIndex& boxes) {
    float z = runner.transform().position().z;
    float range = std::max({RacePilot::kJumpAhead, RacePilot::kDodgeAhead, RacePilot::kBoxAhead});
    std::vector<Seen> seen;
    std::vector<std::uint64_t> liveBoxes;
    // Collected apart from boxes.newest, which must stay fixed during the walk: raised midway, it
    // would make a new object with a lower id later in the walk pass for one already looked at.
    std::uint64_t newest = boxes.newest;
    for (const auto& o : world.objects()) {
        if (o->destroyed()) continue;
        bool isBox = o->id() > boxes.newest ? o->getComponent<MysteryBoxController>() != nullptr
                                            : std::binary_search(boxes.ids.begin(), boxes.ids.end(), o->id());
        newest = std::max(newest, o->id());
        // Recorded before the active check, because an inactive box is also looked up only once;
        // skipped here, it would not be recognised after it is switched on.
        if (isBox) liveBoxes.push_back(o->id());
        if (!o->activeInHierarchy()) continue;
        Answer answer = answerTo(*o, isBox);
        Extent e;
        if (answer == Answer::None || !extentOf(*o, e)) continue;
        // With the runner at z 100, this keeps volumes that end at 99.5 or later and start no
        // farther than 114.
        if (e.maxZ < z - 0.5f || e.minZ - z > range) continue;
        seen.push_back({answer, e});
    }
    // The binary search above needs ascending ids. Rebuilding the list from this walk also drops
    // boxes that have been destroyed.
    std::sort(liveBoxes.begin(), liveBoxes.end());
    boxes = {std::move(liveBoxes), newest};
    return seen;
}

// How far ahead of the runner the nearest volume of this answer in the lane starts (negative
// while the runner is inside it); kNone when none lies within `range`.
float nearestIn(const std::vector<Seen>& seen, Player_Controller& runner, int lane, Answer answer, float range) {
    float x = laneX(runner, lane), z = runner.transform().position().z;
    float best = kNone;
    for (const auto& [kind, e] : seen) {
        if (kind != answer || e.maxX < x - kLaneHalfWidth || e.minX > x + kLaneHalfWidth) continue;
        float ahead = e.minZ - z;
        if (ahead <= range) best = std::min(best, ahead);
    }
    return best;
}

engine::SceneObject* objectOf(const engine::Ref<engine::Button>& button) {
    auto* b = button.get();
    return b ? &b->gameObject() : nullptr;
}

std::string nameOf(const engine::SceneObject* target) {
    if (!target) return "nobody";
    if (auto* runner = target->getComponentInParent<Player_Controller>()) return runner->profileName();
    return target->name();
}
}  // namespace

// Nothing is observed or pressed until the runner has started. A swipe under way holds back
// steering but not the buttons.
void RacePilot::frame(engine::World& world) {
    Player_Controller* runner = Player_Controller::Shared(world);
    if (!runner || !runner->started()) return;
    observe(world, *runner);
    if (swipe_.busy()) swipe_.step(world);
    else if (steer_) steer(world, *runner);
    pressButtons(world, *runner);
}

// Counts changes rather than states, so a skill held or a hit lasting many frames is logged once.
// A slot that goes straight from one skill to another counts as neither a box nor a shot.
void RacePilot::observe(engine::World& world, Player_Controller& runner) {
    int held = runner.skillInventory[0];
    if (held != 0 && lastInventory_ == 0) {
        ++tally_.boxes;
        world.log().info("autopilot", "box taken: skill {}", held);
    }
    if (held == 0 && lastInventory_ != 0) {
        ++tally_.skills;
        world.log().info("autopilot", "skill {} fired at {}", lastInventory_, nameOf(runner.playerToSend.get()));
    }
    lastInventory_ = held;
    if (runner.specialCount > lastSpecialCount_) {
        ++tally_.ultimates;
        world.log().info("autopilot", "ultimate fired at {}", nameOf(runner.playerToSend.get()));
    }
    // Stored even when the count has dropped, so a runner starting again from a lower count has
    // its next ultimate noticed.
    lastSpecialCount_ = runner.specialCount;
    bool hit = Player_Controller::isHitState(runner.player_State);
    if (hit && !wasHit_) {
        ++tally_.hits;
        world.log().info("autopilot", "hit taken ({})", runner.player_State);
    }
    wasHit_ = hit;
}

// One answer per frame, and only from a plain run: a jump, slide or dash in progress is left to end.
void RacePilot::steer(engine::World& world, Player_Controller& runner) {
    if (runner.player_State != "run" || runner.dashLock) return;
    int lane = runner.currentLaneNumber;
    const std::vector<Seen> seen = lookAhead(world, runner, boxes_);
    float wall = nearestIn(seen, runner, lane, Answer::Dodge, kDodgeAhead);
    // A wall beside the runner has a negative distance, not kNone, so its lane is refused as well.
    // The bounds test comes first and keeps laneX() from being asked for lane -1 or 3.
    auto freeLane = [&](int l) {
        return l >= 0 && l <= 2 && nearestIn(seen, runner, l, Answer::Dodge, kDodgeAhead) == kNone;
    };
    auto sideways = [&](int l) { swipe_.start(world, l < lane ? "left" : "right"); };
    if (wall != kNone) {
        // The left lane is tried first, so it wins when both are free.
        for (int l : {lane - 1, lane + 1})
            if (freeLane(l)) return sideways(l);
        // With both sides blocked and the wall 4 to 9 units off, the bars are still answered and
        // the lanes are checked again on a later frame.
        if (wall < kJumpAhead) return;  // boxed in: nothing a swipe can save
    }
    float bar = nearestIn(seen, runner, lane, Answer::Jump, kJumpAhead);
    float over = nearestIn(seen, runner, lane, Answer::Slide, kJumpAhead);
    // The nearer bar wins and a tie goes to the jump: 3.0 against 3.5 swipes up, while no ground
    // bar and an overhead one at 2.0 swipes down. A bar that began half a unit or more behind the
    // runner gets no new swipe.
    if (bar != kNone && bar <= over && bar > -0.5f) return swipe_.start(world, "up");
    if (over != kNone && over > -0.5f) return swipe_.start(world, "down");
    // A box in a free neighbouring lane with nothing to answer on the way draws the runner over.
    if (runner.skillInventory[0] == 0 && nearestIn(seen, runner, lane, Answer::Box, kBoxAhead) == kNone)
        for (int l : {lane - 1, lane + 1})
            if (freeLane(l) && nearestIn(seen, runner, l, Answer::Box, kBoxAhead) != kNone &&
                nearestIn(seen, runner, l, Answer::Jump, kBoxAhead) == kNone &&
                nearestIn(seen, runner, l, Answer::Slide, kBoxAhead) == kNone)
                return sideways(l);
}

// The order is the priority: an open target menu takes over entirely, then come the ultimate, the
// shield and the common skill. A tap that does not get through lets the next choice have its turn.
void RacePilot::pressButtons(engine::World& world, Player_Controller& runner) {
    auto* ui = GameplayInterfaceContainer::Shared(world);
    if (!ui) return;
    if (targetMenuOpen_) {
        // The ultimate's menu: the first target plate that takes a press.
        if (auto* hud = RaceHud::Shared(world))
            for (auto& plate : hud->enemyNameplate)
                if (pilot::tapIfReachable(world, plate.get())) {
                    targetMenuOpen_ = false;
                    return;
                }
        // The wait starts at 10 and falls by one on each frame without a successful tap, so the
        // tenth such frame gives up and the ultimate button may be tried again.
        if (--menuWait_ <= 0) targetMenuOpen_ = false;  // no plate came up: try again later
        return;
    }
    // This tap only opens the target menu; the ultimate is tallied by observe() once specialCount
    // rises.
    if (runner.isSpecialReady && pilot::tapIfReachable(world, objectOf(ui->ultimateSkillButton))) {
        targetMenuOpen_ = true;
        menuWait_ = 10;
        return;
    }
    if (world.find(EffectsContainer::kDamageCircle) && pilot::tapIfReachable(world, objectOf(ui->defenceSkillButton))) {
        // Counted when the tap is sent, unlike the other tallies, which follow the runner's own
        // state.
        ++tally_.shields;
        world.log().info("autopilot", "shield raised against a bolt");
        return;
    }
    if (runner.skillInventory[0] == 0) return;
    // The skill stays in its slot until there is another runner or an active DarkMage.
    bool someoneToAim = false;
    for (auto* other : world.findComponents<Player_Controller>()) someoneToAim = someoneToAim || other != &runner;
    if (auto* boss = world.find("DarkMage"); boss && boss->activeInHierarchy()) someoneToAim = true;
    if (someoneToAim) pilot::tapIfReachable(world, objectOf(ui->commonSkillButton));
}

void addRacePilot(Autopilot& autopilot, const std::string& scene) {
    // Shared with the driver's closure, so the pilot outlives this function and keeps its state
    // from frame to frame.
    auto pilot = std::make_shared<RacePilot>();
    autopilot.addDriver(scene, [pilot](engine::World& world) { pilot->frame(world); });
}

}  // namespace dv::game
