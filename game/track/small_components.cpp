/*
 * Independent scene components, each driven by its own engine callbacks. Most change their own
 * object, but ObjectRotator turns the parent and CameraRotation also moves the main camera. The
 * three that react to the pointer read the shared PointerState, whose press, movement and wheel
 * values last for one frame only, so they must be read in onFrame.
 */
#include "game/track/small_components.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "game/track/pointer_state.h"

namespace {
// Takes off whole turns but keeps the sign: 370 becomes 10, -370 becomes -10, and 360 stays.
float wrapAngle(float a) {
    while (a > 360) a -= 360;
    while (a < -360) a += 360;
    return a;
}
// Only the renderers are switched, so the object itself stays active and its components can show
// it again.
void showRenderers(dv::engine::SceneObject& o, bool shown) {
    std::vector<dv::game::Renderer*> list;
    o.getComponentsInChildren(list, true);
    for (auto* r : list) r->setEnabled(shown);
}
}  // namespace

void LaneFollow::onFrame() {
    if (auto* p = playerObject.get()) transform().setPosition(p->transform.position());
}

void ColliderTurnOff::onCreate() {
    for (auto* c : gameObject().getComponents<dv::engine::BoxCollider>()) coll.emplace_back(c);
    startTime = timer;
}

// startTime is the time left, not a moment. Once it has run out, the switch-off repeats each
// frame, so a collider enabled again later does not stay on.
void ColliderTurnOff::onFrame() {
    startTime -= clock().deltaTime();
    if (startTime > 0) return;
    for (auto& c : coll)
        if (auto* box = c.get()) box->setEnabled(false);
}

void ObjectDestroyer::onCreate() { world().destroy(gameObject(), destroyTime); }

void Teleport::onCreate() { startPos = transform().position(); }

void Teleport::onEnable() { transform().setPosition(startPos); }

void Teleport::CustomTeleport() {
    showRenderers(gameObject(), false);
    transform().translate(Range);
    showRenderers(gameObject(), true);
}

// A camera heading of 90 gives -90 here; tilt and roll are kept.
void Compass::onFrame() {
    auto* cam = camera.get();
    if (!cam) return;
    auto e = transform().eulerAngles();
    transform().setEulerAngles({e.x, -cam->transform.eulerAngles().y, e.z});
}

void ObjectDissolver::onCreate() {
    std::vector<dv::game::Renderer*> list;
    gameObject().getComponentsInChildren(list, true);
    for (auto* r : list)
        if (r->skinned) mat.emplace_back(r);
}

// Starts just under 1 because onPhysicsStep moves the value only while it is below 1.
// StartDissolve starts just above 0 for the mirrored reason.
void ObjectDissolver::StartAppear() {
    dissolve = 0.99999f;
    isDissolving = false;
}

void ObjectDissolver::StartDissolve() {
    dissolve = 0.0001f;
    isDissolving = true;
    schedule<&ObjectDissolver::DestroySelf>(0.5f);
}

void ObjectDissolver::DestroySelf() { world().destroy(gameObject()); }

void ObjectDissolver::onPhysicsStep() {
    // The shared value moves once per renderer, not once per step, so the rate is halved from two
    // on: one renderer gives 0.04 per step, two give 2 x 0.02 = 0.04, three give 0.06.
    float rate = mat.size() < 2 ? 0.04f : 0.02f;
    for (auto& ref : mat) {
        auto* r = ref.get();
        if (!r) continue;
        if (isDissolving && dissolve > 0) dissolve += rate;
        else if (!isDissolving && dissolve < 1) dissolve -= rate;
        for (auto& m : r->materials)
            if (m) m->floats["_Cutoff"] = dissolve;
    }
}

void ObjectRotator::onFrame() {
    auto& pointer = world().system<dv::game::PointerState>();
    _isRotating = pointer.primaryHeld && pointer.pressedObject.get() == &gameObject();
    auto* parent = gameObject().parent();
    if (!_isRotating || !parent) return;
    // Both axes add up, so a movement of 3 and 2 turns by -(3 + 2) * 0.4 = -2. The axes are
    // already per frame, so no frame time is applied.
    parent->transform.rotate({0, -(pointer.axes.x + pointer.axes.y) * _sensitivity, 0});
}

void Halo_Trigger::onCreate() {
    if (!animator) animator = gameObject().getComponent<dv::engine::Animator>();
}

void Halo_Trigger::onFrame() {
    auto& pointer = world().system<dv::game::PointerState>();
    if (pointer.primaryDown) {
        if (auto* a = animator.get()) a->setTrigger("Active");
        showRenderers(gameObject(), true);
    }
    if (pointer.secondaryDown) {
        if (auto* a = animator.get()) a->setTrigger("Active_Inversed");
        // The wait lets the closing animation be seen before the renderers go off.
        schedule<&Halo_Trigger::HideRenderers>(0.5f);
    }
}

void Halo_Trigger::HideRenderers() { showRenderers(gameObject(), false); }

// Starting from the present angles keeps the view from jumping on the first drag.
void CameraRotation::onCreate() {
    auto e = transform().eulerAngles();
    orbit = {e.x, e.y};
}

void CameraRotation::onFrame() {
    auto& pointer = world().system<dv::game::PointerState>();
    float dt = clock().deltaTime();
    if (pointer.secondaryHeld || pointer.middleHeld) {
        orbit.y = wrapAngle(orbit.y + pointer.axes.x * speed * dt);
        orbit.x = wrapAngle(orbit.x - pointer.axes.y * speed * dt);
        transform().setEulerAngles({orbit.x, orbit.y, 0});
    }
    if (zoom && pointer.scroll != 0) {
        // The offset is negative, so the farthest value is the lower bound. From -6, a scroll of
        // 0.1 gives -5, while 1 would give 4 and is held at -2.5.
        cameraOffset.z = std::clamp(cameraOffset.z + pointer.scroll * cameraZoon, kFarthest, kNearest);
        if (auto* cam = world().findWithTag("MainCamera")) cam->transform.localPosition.z = cameraOffset.z;
    }
}
