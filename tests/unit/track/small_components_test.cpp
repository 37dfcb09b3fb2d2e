// The small scene components of the track and the menus.
#include <gtest/gtest.h>

#include "engine/world.h"
#include "game/track/pointer_state.h"
#include "game/track/renderer.h"
#include "game/track/small_components.h"

using namespace dv;

namespace {
struct OneWorld {
    engine::World world;
    // The small margin stops a rounding error in the sum of 0.02 steps from adding a tick: 0.2 s
    // gives 10 ticks, not 11.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.02) world.tick(0.02);
    }
};
}  // namespace

TEST(SmallComponents, ColliderTurnOffSwitchesItsBoxesOffAfterItsTimer) {
    OneWorld w;
    auto& o = w.world.createObject("Debris");
    auto& a = o.addComponent<engine::BoxCollider>(engine::Vec3{1, 1, 1}, true);
    auto& b = o.addComponent<engine::BoxCollider>(engine::Vec3{2, 1, 1}, true);
    auto& off = o.addComponent<ColliderTurnOff>();
    // Checked before any tick: the component has gathered the boxes by the time it is added, which
    // is why both colliders come first.
    EXPECT_EQ(off.coll.size(), 2u);
    EXPECT_FLOAT_EQ(off.startTime, 6.0f);
    // 5.9 s and then 6.1 s in all lie on either side of the 6 s timer.
    w.run(5.9);
    EXPECT_TRUE(a.enabled() && b.enabled());
    w.run(0.2);
    EXPECT_FALSE(a.enabled());
    EXPECT_FALSE(b.enabled());
}

TEST(SmallComponents, ObjectDestroyerAndLaneFollow) {
    OneWorld w;
    auto& runner = w.world.createObject("Runner");
    auto& marker = w.world.createObject("Marker");
    marker.addComponent<LaneFollow>().playerObject = &runner;
    auto& spark = w.world.createObject("Spark");
    spark.addComponent<ObjectDestroyer>(1.0f);
    // Tells whether the object still exists; the reference spark must not be used after the
    // removal. The 1 s life ends between the checks at 0.5 and 1.1 s.
    engine::Ref<engine::SceneObject> ref(&spark);
    runner.transform.setPosition({2, 0, 14});
    w.run(0.5);
    EXPECT_EQ(marker.transform.position().z, 14.0f);
    EXPECT_TRUE(ref);
    w.run(0.6);
    EXPECT_FALSE(ref);
}

TEST(SmallComponents, TeleportReturnsHomeWhenSwitchedOnAndJumpsByItsRange) {
    OneWorld w;
    auto& o = w.world.createObject("Ghost");
    // Set before Teleport is added, since this is the home it comes back to. The jump goes to 5 +
    // 10 = 15, and switching the object off and on returns it to 5, not 15.
    o.transform.setPosition({1, 0, 5});
    auto& r = o.addComponent<game::Renderer>();
    auto& t = o.addComponent<Teleport>();
    t.Range = {0, 0, 10};
    t.CustomTeleport();
    EXPECT_EQ(o.transform.position().z, 15.0f);
    EXPECT_TRUE(r.enabled()) << "shown again after the jump";
    o.setActive(false);
    o.setActive(true);
    EXPECT_EQ(o.transform.position().z, 5.0f);
}

TEST(SmallComponents, ObjectDissolverWritesCutoffPerRenderer) {
    struct Case {
        int renderers;
        bool dissolve;
        // The value after a single tick. Dissolving climbs from 0.0001 and appearing falls from
        // 0.99999; three renderers at 0.02 each make a step of 0.06.
        float afterOneStep;
    };
    const Case cases[] = {
        {1, true, 0.0001f + 0.04f},      // fewer than 2: 0.04 per renderer
        {2, true, 0.0001f + 0.04f},      // 0.02 for each of the two
        {1, false, 0.99999f - 0.04f},
        {3, false, 0.99999f - 0.06f},
    };
    for (auto& c : cases) {
        OneWorld w;
        auto& model = w.world.createObject("Model");
        std::vector<std::shared_ptr<game::Material>> mats;
        for (int i = 0; i < c.renderers; ++i) {
            mats.push_back(std::make_shared<game::Material>());
            w.world.createObject("Skin", &model).addComponent<game::Renderer>(mats.back(), true);
        }
        // A renderer without the skinned flag. It must not be collected, so the size of mat stays
        // at c.renderers.
        w.world.createObject("Prop", &model).addComponent<game::Renderer>(std::make_shared<game::Material>());
        auto& d = model.addComponent<ObjectDissolver>();
        EXPECT_EQ(d.mat.size(), static_cast<std::size_t>(c.renderers)) << "skinned renderers only";
        if (c.dissolve) d.StartDissolve();
        else d.StartAppear();
        w.world.tick(0.02);
        EXPECT_NEAR(d.dissolve, c.afterOneStep, 1e-5f) << c.renderers << (c.dissolve ? " dissolving" : " appearing");
        // The last material is checked: the value has to reach all the way through the list, not
        // just the first renderer.
        EXPECT_NEAR(mats.back()->floats["_Cutoff"], c.afterOneStep, 1e-5f);
        engine::Ref<engine::SceneObject> ref(&model);
        // With the tick above this makes 0.62 s, past the 0.5 s after which a dissolved model is
        // removed. One that appeared has to stay.
        w.run(0.6);
        EXPECT_EQ(static_cast<bool>(ref), !c.dissolve) << "a dissolved model goes after 0.5 s";
    }
}

TEST(SmallComponents, PointerDrivenComponents) {
    OneWorld w;
    auto& pointer = w.world.system<game::PointerState>();
    auto& stand = w.world.createObject("Stand");
    auto& model = w.world.createObject("Model", &stand);
    auto& rotator = model.addComponent<ObjectRotator>();
    // The test writes the pointer state directly, so the components see a press and a drag without
    // real input events.
    pointer.primaryHeld = true;
    pointer.pressedObject = &model;
    pointer.axes = {10, 0};
    w.world.tick(0.02);
    EXPECT_TRUE(rotator._isRotating);
    // The drag turns the parent, not the pressed model: -(10 + 0) x 0.4 = -4 degrees, read back as
    // 356.
    EXPECT_NEAR(stand.transform.eulerAngles().y, 360.0f - 4.0f, 1e-3f);  // -(10 + 0) x 0.4

    auto& camera = w.world.createObject("Main Camera");
    camera.setTag("MainCamera");
    auto& rig = w.world.createObject("Rig");
    auto& orbit = rig.addComponent<CameraRotation>();
    // Released first, so the drag from the rotator part does not carry on into the camera part.
    pointer.primaryHeld = false;
    pointer.scroll = -1;  // far out: clamped
    w.world.tick(0.02);
    EXPECT_FLOAT_EQ(orbit.cameraOffset.z, CameraRotation::kFarthest);
    EXPECT_FLOAT_EQ(camera.transform.localPosition.z, CameraRotation::kFarthest);
    // One scroll this way goes from the farthest limit right to the nearest, so both ends of the
    // clamp are met exactly.
    pointer.scroll = 2;
    w.world.tick(0.02);
    EXPECT_FLOAT_EQ(orbit.cameraOffset.z, CameraRotation::kNearest);
}
