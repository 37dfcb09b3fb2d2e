#pragma once
// Small scene components of the track and the menus; each works on its own object only.
#include <memory>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/component.h"
#include "engine/physics/collider.h"
#include "game/track/renderer.h"

// Each frame, moves its object to the position of playerObject.
class LaneFollow : public dv::engine::Component {
public:
    dv::engine::Ref<dv::engine::SceneObject> playerObject;
    void onFrame() override;
};

// Switches every box collider of its object off `timer` seconds after it was created.
class ColliderTurnOff : public dv::engine::Component {
public:
    float timer = 6;
    float startTime = 0;
    std::vector<dv::engine::Ref<dv::engine::BoxCollider>> coll;
    void onCreate() override;
    void onFrame() override;
};

// Destroys its object destroyTime seconds after creation.
class ObjectDestroyer : public dv::engine::Component {
public:
    explicit ObjectDestroyer(float seconds = 0) : destroyTime(seconds) {}
    float destroyTime = 0;
    void onCreate() override;
};

// Returns to where it was created whenever it is switched on; CustomTeleport jumps by Range.
class Teleport : public dv::engine::Component {
public:
    dv::engine::Vec3 Range{};
    dv::engine::Vec3 startPos{};
    void onCreate() override;
    void onEnable() override;
    void CustomTeleport();
};

// Each frame, turns its object about the vertical axis against the camera's heading.
class Compass : public dv::engine::Component {
public:
    dv::engine::Ref<dv::engine::SceneObject> camera;
    void onFrame() override;
};

// Fades character models in and out through the materials' "_Cutoff" value.
class ObjectDissolver : public dv::engine::Component {
public:
    bool isDissolving = false;
    std::vector<dv::engine::Ref<dv::game::Renderer>> mat;  // the skinned renderers, taken when created
    float dissolve = 0;
    void onCreate() override;
    void onPhysicsStep() override;
    void StartAppear();
    void StartDissolve();
    void DestroySelf();
};

// While a press that started on the object is held, turns the object's parent with the pointer.
class ObjectRotator : public dv::engine::Component {
public:
    float _sensitivity = 0.4f;
    bool _isRotating = false;
    void onFrame() override;
};

// A primary press shows the halo ("Active"); a secondary press hides it ("Active_Inversed").
class Halo_Trigger : public dv::engine::Component {
public:
    dv::engine::Ref<dv::engine::Animator> animator;
    void onCreate() override;
    void onFrame() override;
    void HideRenderers();
};

// Orbits the camera rig with the secondary or middle button; the wheel zooms the main camera.
class CameraRotation : public dv::engine::Component {
public:
    dv::engine::Vec2 orbit{};  // x: pitch, y: heading (degrees)
    dv::engine::Vec3 cameraOffset{0, 0, -6};
    float cameraZoon = 10;
    float speed = 100;
    bool zoom = true;
    static constexpr float kNearest = -2.5f, kFarthest = -8.5f;
    void onCreate() override;
    void onFrame() override;
};
