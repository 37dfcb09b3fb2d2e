// Trigger events, the character mover and line casts, driven by World::tick.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/world.h"

using namespace dv::engine;

namespace {

// Writes down every trigger event its object hears, with the other object's name.
struct Recorder : Component {
    std::vector<std::string> enters, exits;
    void onTriggerEnter(Collider& other) override { enters.push_back(other.gameObject().name()); }
    void onTriggerExit(Collider& other) override { exits.push_back(other.gameObject().name()); }
};

// Moves its object forward each physics step through its CharacterMover.
struct Runner : Component {
    Vec3 velocity{0, 0, 5};
    void onPhysicsStep() override { getComponent<CharacterMover>()->move(velocity * clock().deltaTime()); }
};

// A runner as the game builds one: a 1×2×1 trigger volume standing on its position, a body and
// a capsule mover of the same size.
SceneObject& makeRunner(World& w, const std::string& name, Vec3 at, Vec3 velocity = {0, 0, 5}) {
    auto& o = w.createObject(name);
    o.transform.localPosition = at;
    o.addComponent<BoxCollider>(Vec3{1, 2, 1}, true, Vec3{0, 1, 0});
    o.addComponent<Rigidbody>();
    auto& mover = o.addComponent<CharacterMover>();
    mover.radius = 0.5f;
    mover.height = 2;
    o.addComponent<Runner>().velocity = velocity;
    o.addComponent<Recorder>();
    return o;
}

SceneObject& makeBox(World& w, const std::string& name, Vec3 center, Vec3 size, bool trigger,
                     const std::string& tag = "Untagged") {
    auto& o = w.createObject(name);
    o.setTag(tag);
    o.transform.localPosition = center;
    o.addComponent<BoxCollider>(size, trigger);
    o.addComponent<Recorder>();
    return o;
}

Recorder& rec(SceneObject& o) {
    return *o.getComponent<Recorder>();
}

void run(World& w, double seconds, double frame = 0.02) {
    for (double t = 0; t < seconds - 1e-9; t += frame) w.tick(frame);
}

}  // namespace

// --- trigger pairs ------------------------------------------------------------------------

TEST(Triggers, EnterOncePerPairAndExitOnceWhenTheyPart) {
    World w;
    auto& runner = makeRunner(w, "runner", {0, 0, 0});
    auto& zone = makeBox(w, "Wall_Run", {0, 1, 3}, {1, 2, 1}, true);  // z 2.5 .. 3.5
    std::vector<float> enterZ, exitZ;
    struct Probe : Component {
        std::vector<float>* enter;
        std::vector<float>* exit;
        void onTriggerEnter(Collider&) override { enter->push_back(transform().position().z); }
        void onTriggerExit(Collider&) override { exit->push_back(transform().position().z); }
    };
    auto& probe = runner.addComponent<Probe>();
    probe.enter = &enterZ;
    probe.exit = &exitZ;

    run(w, 1.2);  // 6 units: all the way through the zone
    EXPECT_EQ(rec(runner).enters, std::vector<std::string>{"Wall_Run"});
    EXPECT_EQ(rec(runner).exits, std::vector<std::string>{"Wall_Run"});
    EXPECT_EQ(rec(zone).enters, std::vector<std::string>{"runner"});
    EXPECT_EQ(rec(zone).exits, std::vector<std::string>{"runner"});
    // The first step whose boxes overlap, and the first step after they part (0.1 per step).
    ASSERT_EQ(enterZ.size(), 1u);
    ASSERT_EQ(exitZ.size(), 1u);
    EXPECT_GT(enterZ[0], 2.0f);
    EXPECT_LT(enterZ[0], 2.11f);
    EXPECT_GE(exitZ[0], 4.0f);
    EXPECT_LT(exitZ[0], 4.11f);
}

TEST(Triggers, WhichPairsReportEvents) {
    // A pair needs a trigger on one side and a body (Rigidbody or mover) on at least one side;
    // two colliders of one body never pair.
    struct Case {
        const char* name;
        bool aTrigger, aBody, bTrigger, bBody, bUnderA;
        bool expectPair;
    };
    const Case cases[] = {
        {"moving trigger, static trigger", true, true, true, false, false, true},
        {"moving trigger, static solid", true, true, false, false, false, true},
        {"moving solid, static trigger", false, true, true, false, false, true},
        {"two moving bodies", true, true, true, true, false, true},
        {"two static triggers", true, false, true, false, false, false},
        {"two solids", false, true, false, false, false, false},
        {"a body and its own child volume", true, true, true, false, true, false},
    };
    for (const auto& c : cases) {
        World w;
        auto& a = makeBox(w, "a", {0, 0, 0}, {1, 1, 1}, c.aTrigger);
        if (c.aBody) a.addComponent<Rigidbody>();
        auto& b = makeBox(w, "b", {0.5f, 0, 0.5f}, {1, 1, 1}, c.bTrigger);
        if (c.bUnderA) b.setParent(&a);
        if (c.bBody) b.addComponent<Rigidbody>();
        w.tick(0.02);
        int expected = c.expectPair ? 1 : 0;
        EXPECT_EQ(static_cast<int>(rec(a).enters.size()), expected) << c.name;
        EXPECT_EQ(static_cast<int>(rec(b).enters.size()), expected) << c.name;
        a.transform.localPosition.x -= 5;  // part them (a child volume moves along, and stays silent)
        w.tick(0.02);
        EXPECT_EQ(static_cast<int>(rec(a).exits.size()), expected) << c.name;
        EXPECT_EQ(static_cast<int>(rec(b).exits.size()), expected) << c.name;
    }
}

TEST(Triggers, ARemovedVolumeStopsItsEvents) {
    // Two runners in one lane meet a spent obstacle; the first one's hit removes the obstacle's
    // volume. All of it happens inside one long tick (many physics steps before the end-of-tick
    // reap), so a destroy that is only pending must already silence the volume.
    struct Case {
        const char* how;
        void (*spend)(World&, Collider&);
    };
    const Case cases[] = {
        {"Collider::remove", [](World&, Collider& c) { c.remove(); }},
        {"switched off", [](World&, Collider& c) { c.setEnabled(false); }},
        {"component destroyed", [](World& w, Collider& c) { w.destroy(c); }},
        {"object destroyed", [](World& w, Collider& c) { w.destroy(c.gameObject()); }},
        {"object deactivated", [](World&, Collider& c) { c.gameObject().setActive(false); }},
    };
    for (const auto& c : cases) {
        World w;
        struct Spender : Component {
            void (*spend)(World&, Collider&) = nullptr;
            void onTriggerEnter(Collider& other) override {
                if (other.compareTag("Land_Obstacle")) spend(world(), other);
            }
        };
        auto& first = makeRunner(w, "first", {0, 0, 0});
        auto& second = makeRunner(w, "second", {0, 0, -1.5f});  // 15 steps behind
        first.addComponent<Spender>().spend = c.spend;
        auto& obstacle = makeBox(w, "obstacle", {0, 0.5f, 3}, {1, 1, 1}, true, "Land_Obstacle");
        Ref<Recorder> obstacleRec(&rec(obstacle));

        w.tick(1.5);  // 75 steps; both runners pass z = 3
        EXPECT_EQ(rec(first).enters, std::vector<std::string>{"obstacle"}) << c.how;
        EXPECT_TRUE(rec(first).exits.empty()) << c.how << ": no exit from a removed volume";
        EXPECT_TRUE(rec(second).enters.empty()) << c.how << ": the spent volume hit again";
        // The runner's side heard it first (it was switched on first) and spent the volume, so
        // the obstacle's own side of that event is dropped as well.
        if (obstacleRec) {
            EXPECT_TRUE(obstacleRec->enters.empty()) << c.how;
        }
        w.tick(1.0);
        EXPECT_TRUE(rec(second).enters.empty()) << c.how;
    }
}

TEST(Triggers, BroadPhaseFindsTheSamePairsAsEveryBoxAgainstEveryBox) {
    // Hundreds of static volumes along z (some longer than many buckets), three runners weaving
    // across the lanes, volumes switched off and on again on the way. After every step the
    // events each runner heard must add up to what a brute-force overlap test finds.
    World w;
    w.random().seed(7);
    std::vector<SceneObject*> statics;
    for (int i = 0; i < 400; ++i) {
        float z = w.random().range(0.0f, 120.0f);
        float depth = i % 37 == 0 ? w.random().range(40.0f, 400.0f) : w.random().range(0.2f, 3.0f);
        statics.push_back(&makeBox(w, "s" + std::to_string(i), {w.random().range(-3.0f, 3.0f), 1, z},
                                   {w.random().range(0.3f, 2.0f), 2, depth}, true));
    }
    struct Weave : Component {
        void onPhysicsStep() override {
            auto* r = getComponent<Runner>();
            float x = transform().position().x;
            if ((x > 2.5f && r->velocity.x > 0) || (x < -2.5f && r->velocity.x < 0))
                r->velocity.x = -r->velocity.x;
        }
    };
    std::vector<SceneObject*> runners = {&makeRunner(w, "r0", {-2, 0, -2}, {1.5f, 0, 6}),
                                         &makeRunner(w, "r1", {0, 0, -1}, {0.4f, 0, 9.5f}),
                                         &makeRunner(w, "r2", {2, 0, -3}, {-1.0f, 0, 7})};
    for (auto* r : runners) r->addComponent<Weave>();

    std::map<std::string, std::set<std::string>> inside;
    std::vector<SceneObject*> switchedOff;
    int switchOffs = 0;
    for (int step = 0; step < 900; ++step) {
        if (step % 50 == 25) {
            // Switch off a volume a runner is in (it leaves silently), and one back on.
            if (!inside["r1"].empty()) {
                std::string n = *inside["r1"].begin();
                auto* o = w.find(n);
                o->getComponent<Collider>()->setEnabled(false);
                switchedOff.push_back(o);
                ++switchOffs;
                for (auto& [who, set] : inside) set.erase(n);
            }
            if (switchedOff.size() > 2) {
                switchedOff.front()->getComponent<Collider>()->setEnabled(true);
                switchedOff.erase(switchedOff.begin());
            }
        }
        w.tick(0.02);
        for (auto* r : runners) {
            auto& rr = rec(*r);
            auto& tracked = inside[r->name()];
            for (auto& n : rr.exits) {
                if (n[0] != 's') continue;  // the other runners
                EXPECT_EQ(tracked.erase(n), 1u) << r->name() << " left " << n << " twice";
            }
            for (auto& n : rr.enters) {
                if (n[0] != 's') continue;
                EXPECT_TRUE(tracked.insert(n).second) << r->name() << " entered " << n << " twice";
            }
            rr.enters.clear();
            rr.exits.clear();
            Aabb rb = r->getComponent<Collider>()->worldBounds();
            std::set<std::string> truth;
            for (auto* s : statics) {
                auto* c = s->getComponent<Collider>();
                if (c->enabled() && rb.overlapsOpen(c->worldBounds())) truth.insert(s->name());
            }
            ASSERT_EQ(tracked, truth) << r->name() << " at step " << step;
        }
    }
    EXPECT_GE(switchOffs, 5) << "the switch-off path was hardly exercised";
}

// --- character mover ----------------------------------------------------------------------

TEST(CharacterMover, StopsAtSolidBoxesAndSlidesAlongThem) {
    struct Case {
        const char* name;
        Vec3 velocity;
        bool wallIsTrigger;
        Vec3 expectEnd;
        unsigned expectFlags;
    };
    // A wall across lane 0 with its near face at z = 2.5; the runner's capsule is 1 deep, so it
    // stops with its centre at z = 2. Two seconds of motion from the origin.
    const Case cases[] = {
        {"runs into the wall", {0, 0, 5}, false, {0, 0, 2}, kCollidedSides},
        {"a trigger does not stop it", {0, 0, 5}, true, {0, 0, 10}, kCollidedNone},
        {"slides sideways along the wall", {1, 0, 5}, false, {2, 0, 2}, kCollidedSides},
        {"falls onto the road and stops on it", {0, -1, 0}, false, {0, 0, 0}, kCollidedBelow},
    };
    for (const auto& c : cases) {
        World w;
        makeBox(w, "Road", {0, -0.5f, 50}, {20, 1, 200}, false, "Road");  // top at y = 0
        makeBox(w, "wall", {0, 1, 3}, {1.2f, 2, 1}, c.wallIsTrigger);     // x -0.6 .. 0.6
        auto& runner = makeRunner(w, "runner", {0, 0, 0}, c.velocity);
        unsigned flags = 0;
        for (int i = 0; i < 100; ++i) {
            w.tick(0.02);
            flags |= runner.getComponent<CharacterMover>()->collisionFlags();
        }
        Vec3 p = runner.transform.position();
        if (c.velocity.x != 0) {
            // Once clear of the wall (x > 1.1) it goes on forward.
            EXPECT_GT(p.x, 1.1f) << c.name;
            EXPECT_GT(p.z, 2.0f) << c.name;
        } else {
            EXPECT_NEAR(p.x, c.expectEnd.x, 1e-4) << c.name;
            EXPECT_NEAR(p.y, c.expectEnd.y, 1e-4) << c.name;
            EXPECT_NEAR(p.z, c.expectEnd.z, 1e-4) << c.name;
        }
        EXPECT_EQ(flags & c.expectFlags, c.expectFlags) << c.name;
        EXPECT_TRUE(runner.getComponent<CharacterMover>()->isGrounded()) << c.name;
    }
}

TEST(CharacterMover, IsNotGroundedInTheAirAndDoesNothingWhileSwitchedOff) {
    World w;
    makeBox(w, "Road", {0, -0.5f, 50}, {20, 1, 200}, false, "Road");
    auto& runner = makeRunner(w, "runner", {0, 3, 0}, {0, 0, 0});
    auto& mover = *runner.getComponent<CharacterMover>();
    w.tick(0.02);
    EXPECT_EQ(mover.move({0, 0, 1}), kCollidedNone);
    EXPECT_FALSE(mover.isGrounded());
    mover.setEnabled(false);
    mover.move({0, 0, 1});
    EXPECT_FLOAT_EQ(runner.transform.position().z, 1.0f);
}

// --- line casts ---------------------------------------------------------------------------

TEST(Linecast, DownToTheFarPointReportsTheRoadAndItsHeight) {
    // The runner's height glue: a line from the runner to the world point (0, -100000, 0).
    struct Case {
        const char* name;
        Vec3 from;
        QueryFilter filter;
        const char* expectTag;  // nullptr: no hit
        float expectY;
    };
    const Case cases[] = {
        {"from above the road", {1.5f, 2, 300}, {}, "Road", 0.25f},
        {"standing on the road (glued)", {1.5f, 0.25f, 300}, {}, "Road", 0.25f},
        {"a trigger box in between is the first hit", {0, 3, 120}, {}, "Land_Obstacle", 1.0f},
        {"the tag filter looks past it", {0, 3, 120}, {"Road"}, "Road", 0.25f},
        {"triggers can be left out", {0, 3, 120}, {{}, false}, "Road", 0.25f},
        {"beyond the end of the road nothing", {0, 2, 700}, {}, nullptr, 0},
    };
    for (const auto& c : cases) {
        World w;
        makeBox(w, "Road", {0, -0.25f, 250}, {12, 1, 500}, false, "Road");  // top at 0.25, z 0 .. 500
        makeBox(w, "obstacle", {0, 0.75f, 120}, {1, 0.5f, 1}, true, "Land_Obstacle");
        auto& runner = makeRunner(w, "runner", c.from, {0, 0, 0});
        w.tick(0.02);
        QueryFilter f = c.filter;
        f.ignore = nullptr;
        auto hit = w.system<Physics>().linecast(runner.transform.position(), {0, -100000, 0}, f);
        if (!c.expectTag) {
            EXPECT_FALSE(hit) << c.name;
            continue;
        }
        ASSERT_TRUE(hit) << c.name;
        EXPECT_EQ(hit->tag, c.expectTag) << c.name;
        EXPECT_EQ(hit->point.y, c.expectY) << c.name << ": the hit lies exactly on the face";
        EXPECT_NEAR(hit->point.x, c.from.x, 1e-3) << c.name;
        EXPECT_NEAR(hit->point.z, c.from.z, 1e-2) << c.name;
        EXPECT_NEAR(hit->distance, c.from.y - c.expectY, 1e-3) << c.name;
        EXPECT_EQ(hit->normal, (Vec3{0, 1, 0})) << c.name;
    }
}

TEST(Linecast, GluedRunnerStaysOnTheRoadStepAfterStep) {
    // The glue rule each physics step: cast down, put the runner's height on the road's hit.
    World w;
    makeBox(w, "Road", {0, -0.25f, 250}, {12, 1, 500}, false, "Road");
    auto& runner = makeRunner(w, "runner", {0, 1.7f, 0});
    struct Glue : Component {
        void onPhysicsStep() override {
            auto hit = world().system<Physics>().linecast(transform().position(), {0, -100000, 0});
            if (hit && hit->tag == "Road") {
                Vec3 p = transform().position();
                transform().setPosition({p.x, hit->point.y, p.z});
            }
        }
    };
    runner.addComponent<Glue>();
    for (int i = 0; i < 500; ++i) {
        w.tick(0.02);
        ASSERT_EQ(runner.transform.position().y, 0.25f) << "step " << i;
    }
    EXPECT_GT(runner.transform.position().z, 40.0f);
}

TEST(Triggers, AStaticVolumeMovedByAScriptIsFoundAfterItsSync) {
    // Static volumes are read when switched on; one moved later (a course piece shifted along
    // the track) is read again by syncTransform().
    World w;
    auto& runner = makeRunner(w, "runner", {0, 0, 0}, {0, 0, 0});
    auto& zone = makeBox(w, "zone", {0, 1, 200}, {2, 2, 2}, true);
    w.tick(0.02);
    w.system<Physics>().setStaticRefreshPerStep(0);  // no background sweep in this test
    zone.transform.localPosition.z = 0;
    zone.getComponent<Collider>()->syncTransform();
    w.tick(0.02);
    EXPECT_EQ(rec(runner).enters, std::vector<std::string>{"zone"});
}
