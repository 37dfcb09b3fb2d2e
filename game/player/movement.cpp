// Player_Controller: the owner's physics step (height glue, tutorial slow motion, cooldown
// timers, forward speed, lane motion with docking) and the moves that input starts.
#include <algorithm>

#include "engine/physics/body.h"
#include "engine/physics/physics.h"
#include "engine/world.h"
#include "game/manager/task_hooks.h"
#include "game/player/player_controller.h"

namespace {
constexpr dv::engine::Vec3 kGlueTarget{0, -100000.0f, 0};
constexpr float kSlowMotionStep = 0.09f;
constexpr float kSlowMotionFloor = 0.2f;
constexpr float kSlowMotionRecovery = 0.2f;
}  // namespace

void Player_Controller::onPhysicsStep() {
    if (!isOwnedHere()) return;
    float step = clock().physicsStep();
    heightGlue();
    if (isTutorial) tutorialSlowMotion();
    countDownTimers(step);
    forwardMotion(step);
    laneMotion();
}

// On a glued stretch the runner stands on whatever "Road" lies under it.
void Player_Controller::heightGlue() {
    if (!isPlayerYFixed) return;
    auto pos = transform().position();
    dv::engine::QueryFilter filter;
    filter.ignore = &gameObject();
    auto hit = world().system<dv::engine::Physics>().linecast(pos, kGlueTarget, filter);
    if (!hit || hit->tag != "Road") return;
    transform().setPosition({pos.x, hit->point.y, pos.z});
}

void Player_Controller::tutorialSlowMotion() {
    auto& c = clock();
    float scale = c.timeScale();
    if (isTimeSlowing) {
        scale = std::max(kSlowMotionFloor, scale - kSlowMotionStep);
    } else if (scale < 1.0f) {
        scale += kSlowMotionRecovery;
    } else {
        scale = 1.0f;
    }
    c.setTimeScale(scale);
}

void Player_Controller::countDownTimers(float step) {
    specialTimer -= step;
    if (specialTimer <= 0) specialTimer = 0;
    defenceTimer -= step;
    if (defenceTimer <= 0) defenceTimer = 0;
}

void Player_Controller::forwardMotion(float step) {
    if (isMovingState(player_State)) {
        if (movementSpeed < speedLimit) {
            movementSpeed += kAcceleration;
        } else if (movementSpeed > speedLimit) {
            // Above the limit the runner drops to the normal speed at once; a limit below the
            // normal speed (a slow) is itself the speed, or slowing would change nothing.
            movementSpeed = speedLimit < kNormalSpeedLimit ? speedLimit : kNormalSpeedLimit;
        }
    } else if (isHitState(player_State)) {
        // Coasts to a stop; a subtraction that ends just below 0 is put right the step after.
        if (movementSpeed > 0) movementSpeed -= kHitDeceleration;
        else if (movementSpeed < 0) movementSpeed = 0;
    } else {
        return;  // "idle" and anything else: no forward motion
    }
    dv::engine::Vec3 delta{0, 0, movementSpeed * step};
    if (auto* m = mover()) m->move(delta);
    else transform().translate(delta);
}

// A lane change is a change of x by a fixed amount per step until the runner has reached (or
// passed) the next lane's marker, where it docks. `direction` keeps it going after the state
// name has gone back to "run".
void Player_Controller::laneMotion() {
    if (!isPlayerDashing && dashLock && !isReturningFromDash) return;
    auto pos = transform().position();
    auto laneX = [this](int lane, float& x) {
        if (lane < 0 || lane > 2) return false;
        auto* marker = laneTransform[static_cast<std::size_t>(lane)].get();
        if (!marker) return false;
        x = marker->transform.position().x;
        return true;
    };
    if (player_State == "r_dash" || direction == "right") {
        if (currentLaneNumber > 1) return;
        float targetX = 0;
        if (!laneX(currentLaneNumber + 1, targetX)) return;
        if (targetX > pos.x) {
            transform().setPosition({pos.x + kLaneStep, pos.y, pos.z});
            direction = "right";
        } else {
            isPlayerDashing = false;
            dashLock = true;
            currentLaneNumber += 1;
            DockPlayer(targetX, pos.y, pos.z);
            direction = "none";
        }
    } else if (player_State == "l_dash" || direction == "left") {
        if (currentLaneNumber < 1) return;
        float targetX = 0;
        if (!laneX(currentLaneNumber - 1, targetX)) return;
        if (targetX < pos.x) {
            transform().setPosition({pos.x - kLaneStep, pos.y, pos.z});
            direction = "left";
        } else {
            isPlayerDashing = false;
            dashLock = true;
            currentLaneNumber -= 1;
            DockPlayer(targetX, pos.y, pos.z);
            direction = "none";
        }
    }
}

void Player_Controller::PerformMovement(std::string_view word) {
    if (word == "left" || word == "right") {
        bool left = word == "left";
        bool atEdge = left ? currentLaneNumber <= 0 : currentLaneNumber > 1;
        if (!isPlayerDashing && atEdge) {
            // Off the road only onto a wall, and only inside a wall-run zone.
            if (dashLock || !canPlayerWallRun) return;
            applyState(left ? "l_wall_run" : "r_wall_run", true);
            isPlayerDashing = true;
            dashLock = true;
            schedule<&Player_Controller::changeStateToRun>(1.0f);
            if (isLocalRunner()) {
                world().system<dv::game::RunnerEvents>().metric("DoWallRun");
                dv::game::RecordTaskProgress(world(), TaskMetric::DoWallRun);
            }
            return;
        }
        if (dashLock) return;
        std::string_view dash = left ? "l_dash" : "r_dash";
        if (player_State == "jump" || player_State == "slide") {
            // A lane change in the air or in a slide keeps that animation.
            isPlayerDashing = true;
            applyState(dash, false);
        } else {
            applyState(dash, true);
            isPlayerDashing = true;
        }
        schedule<&Player_Controller::changeStateToRun>(0.4f);
        return;
    }
    if (word == "up" || word == "down") {
        std::string_view move = word == "up" ? "jump" : "slide";
        if (dashLock || player_State == move) return;
        wasJumpingSliding = true;
        applyState(move, true);
        isPlayerDashing = true;
        schedule<&Player_Controller::changeStateToRun>(1.3f);
    }
    // Any other word (a tutorial skill word, "") moves nothing.
}

void Player_Controller::changeStateToRun() {
    wasJumpingSliding = false;
    if (player_State == "slide_hit" || player_State == "jump_hit" || player_State == "land_hit") {
        schedule<&Player_Controller::changeStateToRunFromSlide>(2.0f);
        return;
    }
    if (isReturningFromDash) return;
    isPlayerDashing = false;
    dashLock = false;
    player_State = "run";
}

void Player_Controller::changeStateToRunFromSlide() {
    wasJumpingSliding = false;
    isPlayerDashing = false;
    dashLock = false;
    isReturningFromDash = false;
    player_State = "run";
    EnableDisableAllButtons(true);
}

void Player_Controller::NormalizeSpeed() { speedLimit = kNormalSpeedLimit; }

void Player_Controller::DockPlayer(float x, float y, float z) { transform().setPosition({x, y, z}); }
