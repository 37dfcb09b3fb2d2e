// One physics step of a race: world.tick(0.02) with three runners (mover, body, trigger volume)
// running through a course of N static trigger volumes (obstacles, zones, boxes) along z, and
// 200 scheduled calls pending. The course keeps its density (one volume per 1.5 units of z), so
// more volumes make a longer course, as more track blocks do; the step's cost should not follow
// N. BM_PhysicsOnly times the physics system's part of the step alone.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/physics/physics.h"
#include "engine/world.h"

using namespace dv::engine;

namespace {

constexpr float kSpacing = 1.5f;
constexpr float kLanes[3] = {-2.0f, 0.0f, 2.0f};

struct Runner : Component {
    float speed = 7;
    float courseEnd = 0;
    void onPhysicsStep() override {
        getComponent<CharacterMover>()->move({0, 0, speed * clock().deltaTime()});
        if (transform().position().z > courseEnd) {  // round again
            Vec3 p = transform().position();
            transform().setPosition({p.x, p.y, -2});
        }
    }
    int hits = 0;
    void onTriggerEnter(Collider&) override { ++hits; }
};

// Keeps ten calls of its own pending, as the bots' decision timers and speed resets do.
struct Timers : Component {
    int fired = 0;
    void onStart() override {
        for (int i = 0; i < 10; ++i) schedule<&Timers::Tick>(random().range(1.0f, 10.0f));
    }
    void Tick() {
        ++fired;
        schedule<&Timers::Tick>(random().range(1.0f, 10.0f));
    }
};

struct Race {
    World world;
    std::vector<Runner*> runners;

    explicit Race(int volumes) {
        float end = volumes * kSpacing;
        auto& road = world.createObject("Road");
        road.setTag("Road");
        road.transform.localPosition = {0, -0.5f, end / 2};
        road.addComponent<BoxCollider>(Vec3{8, 1, end + 20});
        for (int i = 0; i < volumes; ++i) {
            auto& o = world.createObject("v" + std::to_string(i));
            float z = 2 + i * kSpacing;
            switch (i % 3) {
                case 0:  // an obstacle in one lane
                    o.setTag("Land_Obstacle");
                    o.transform.localPosition = {kLanes[i % 9 / 3], 0.5f, z};
                    o.addComponent<BoxCollider>(Vec3{1.5f, 1, 0.6f}, true);
                    break;
                case 1:  // a zone across the road
                    o.setTag("Wall_Run");
                    o.transform.localPosition = {0, 1.5f, z};
                    o.addComponent<BoxCollider>(Vec3{7, 3, 1.2f}, true);
                    break;
                default:  // a mystery box
                    o.transform.localPosition = {kLanes[(i / 3) % 3], 1, z};
                    o.addComponent<BoxCollider>(Vec3{0.8f, 0.8f, 0.8f}, true);
                    break;
            }
        }
        for (int r = 0; r < 3; ++r) {
            auto& o = world.createObject("runner" + std::to_string(r));
            o.transform.localPosition = {kLanes[r], 0, static_cast<float>(-r)};
            o.addComponent<BoxCollider>(Vec3{1, 2, 1}, true, Vec3{0, 1, 0});
            o.addComponent<Rigidbody>();
            o.addComponent<CharacterMover>();
            auto& run = o.addComponent<Runner>();
            run.speed = 7.0f + r;
            run.courseEnd = end;
            runners.push_back(&run);
        }
        auto& clocks = world.createObject("Timers");
        for (int i = 0; i < 20; ++i) clocks.addComponent<Timers>();
        for (int i = 0; i < 100; ++i) world.tick(0.02);  // starts run, volumes are read
    }
};

void BM_EngineStep(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    for (auto _ : state) race.world.tick(0.02);
    int hits = 0;
    for (auto* r : race.runners) hits += r->hits;
    benchmark::DoNotOptimize(hits);
    state.counters["enters/step"] = benchmark::Counter(hits, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineStep)->Arg(150)->Arg(600)->Arg(2400);

void BM_PhysicsOnly(benchmark::State& state) {
    Race race(static_cast<int>(state.range(0)));
    auto& physics = race.world.system<Physics>();
    for (auto _ : state) {
        for (auto* r : race.runners) r->onPhysicsStep();  // the runners' moves
        physics.afterPhysicsStep();                       // trigger detection
    }
}
BENCHMARK(BM_PhysicsOnly)->Arg(150)->Arg(600)->Arg(2400);

}  // namespace
