#pragma once
// The physics of one world (world.system<Physics>()): box colliders, moving bodies, trigger
// events, line casts and the character mover's collisions.
//
// Trigger events, once per physics step (afterPhysicsStep, after every onPhysicsStep):
// - a pair is two colliders whose boxes overlap (faces that only touch do not), at least one a
//   trigger and at least one of them moving (collider.h); two colliders of the same body never
//   pair, two static colliders never pair;
// - onTriggerEnter(other) when a pair starts, once; onTriggerExit(other) once when the two boxes
//   part. Each side's object hears it: every active and enabled component on that object gets
//   the other collider. Exits of a step are delivered before its enters, each in a fixed order;
// - a collider that is switched off, removed, destroyed (destroy pending counts) or whose object
//   is deactivated leaves its pairs silently: no exit, no further event, also within the step
//   that is being delivered (a handler that spends a volume ends that event: components not yet
//   called do not hear it). Switched on again inside a volume, it enters again.
//
// Broad phase: static colliders sit in buckets along z (cellSize, 8 units by default); a query
// looks at the buckets its box or segment crosses, so the cost of a step follows the number of
// moving colliders and the volumes near them, not the length of the course. Very long statics
// (the road) sit in one short list that every query checks.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/physics/aabb.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/system.h"

namespace dv::engine {

struct LinecastHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;
    std::string tag;  // the object's tag when it was hit
    Vec3 point{};     // on the face the segment entered
    Vec3 normal{};    // that face's outward direction
    float distance = 0;
};

struct QueryFilter {
    std::string_view tag;                 // only colliders on objects with this tag (empty: any)
    bool hitTriggers = true;              // triggers are hit unless this is cleared
    const SceneObject* ignore = nullptr;  // this object and its children are skipped
};

class Physics final : public WorldSystem {
  public:
    explicit Physics(World& world) : WorldSystem(world) {}
    int order() const override { return -100; }  // triggers before other systems' step work
    void afterPhysicsStep() override;

    // The first collider the segment from → to enters (colliders that contain `from` are not
    // hit, as in common engines), or nothing.
    std::optional<LinecastHit> linecast(Vec3 from, Vec3 to, const QueryFilter& filter = {});
    // Re-reads every static collider's transform now.
    void syncTransforms();

    // Tuning. The cell size applies to colliders read from then on (set it before building).
    void setCellSize(float units) { cellSize_ = units > 0.1f ? units : 0.1f; }
    float cellSize() const { return cellSize_; }
    // Static colliders re-read per step by the background sweep.
    void setStaticRefreshPerStep(int n) { sweepBudget_ = n < 0 ? 0 : n; }

    struct Stats {
        int colliders = 0;
        int moving = 0;
        int activePairs = 0;
        long long candidateTests = 0;  // box tests made by trigger detection since creation
    };
    Stats stats() const;
    // The colliders currently paired with `c` (as of the last step).
    std::vector<Collider*> contacts(const Collider& c) const;

    // Used by the components.
    void add(Collider& c);
    void remove(Collider& c);
    void sync(Collider& c);
    void bodyChanged(SceneObject& bodyObject);
    Component* bodyOf(const Collider& c) const;
    unsigned moveCharacter(CharacterMover& mover, Vec3 delta);

  private:
    struct Proxy {
        Collider* collider = nullptr;  // null: a free slot
        std::uint64_t id = 0;          // never reused; orders pairs and events
        Aabb box;
        Ref<Component> body;
        const SceneObject* bodyObject = nullptr;
        bool pending = false;  // waiting for its first read
        bool large = false;    // in large_ instead of the buckets
        int dynIndex = -1;     // index in moving_, -1 for a static collider
        int cellLo = 0, cellHi = -1;
        std::uint32_t stamp = 0;
    };
    struct Pair {
        std::uint64_t a, b;  // ids, a < b
        int slotA, slotB;
        friend bool operator<(const Pair& x, const Pair& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
        friend bool operator==(const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }
    };

    bool live(int slot, std::uint64_t id) const;
    bool usable(const Proxy& p) const;
    void flushPending();
    void classify(int slot);
    void detach(int slot);
    void insertStatic(int slot);
    void removeStatic(int slot);
    void restatic(int slot);
    void sweepStatics();
    int cellOf(float z) const;
    template <typename Fn>
    void forEachStaticNear(float zMin, float zMax, Fn&& fn);
    void buildPairs();
    void deliver(const Pair& pair, bool enter);

    float cellSize_ = 8.0f;
    int sweepBudget_ = 16;
    std::vector<Proxy> proxies_;
    std::vector<int> freeSlots_;
    std::vector<int> pending_;
    std::vector<int> moving_;
    std::vector<int> large_;
    std::unordered_map<int, std::vector<int>> cells_;
    Aabb staticBounds_{};
    bool anyStatic_ = false;
    std::uint64_t nextId_ = 1;
    std::uint32_t stamp_ = 0;
    std::size_t sweepCursor_ = 0;
    std::vector<Pair> pairs_;    // active pairs, sorted
    std::vector<Pair> current_;  // scratch: this step's pairs
    long long candidateTests_ = 0;
};

}  // namespace dv::engine
