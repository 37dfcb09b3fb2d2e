/*
 * Keeps a proxy slot for every enabled collider and turns box overlaps into enter and exit events,
 * segment hits and blocked character moves. A new collider waits in pending_ until flushPending()
 * classifies it: moving slots go to moving_, static ones to cells_ or large_. A physics step
 * re-reads the moving boxes, sweeps a few statics, builds a sorted pair list and compares it with
 * that of the step before. Slots are reused, so a pair also carries ids, and live() checks slot
 * and id together before events reach a collider.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <typeinfo>

#include "engine/world.h"

namespace dv::engine {

namespace {
constexpr long long kMaxCellsPerCollider = 32;  // longer statics go to the short "large" list
constexpr float kEps = 1e-4f;                   // contact tolerance of the mover

// The root counts as part of its own subtree; a null root gives false.
bool inSubtree(const SceneObject* o, const SceneObject* root) {
    for (; o; o = o->parent())
        if (o == root) return true;
    return false;
}

bool finite(const Aabb& b) {
    return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.min.z) &&
           std::isfinite(b.max.x) && std::isfinite(b.max.y) && std::isfinite(b.max.z);
}

// The nearest enabled Rigidbody or CharacterMover on the collider's object or above it.
Component* findBody(const Collider& c) {
    // The search starts at the collider's own object, so the nearest body wins. A disabled body is
    // passed over and the climb goes on to its ancestors.
    for (const SceneObject* o = &c.gameObject(); o; o = o->parent())
        for (auto& comp : o->components()) {
            Component* k = comp.get();
            const std::type_info& t = typeid(*k);  // both are final: the exact type says it
            if ((t == typeid(Rigidbody) || t == typeid(CharacterMover)) && k->isActiveAndEnabled()) return k;
        }
    return nullptr;
}

// Overlap by more than the tolerance on the two axes other than `skip` (-1: all three).
bool overlapsStrictly(const Aabb& a, const Aabb& b, int skip) {
    // Boxes that touch, or sink into each other by less than kEps, count as apart. That lets a
    // character resting on a floor slide along it without the floor blocking x or z.
    for (int i = 0; i < 3; ++i) {
        if (i == skip) continue;
        if (!(axis(a.min, i) < axis(b.max, i) - kEps && axis(a.max, i) > axis(b.min, i) + kEps)) return false;
    }
    return true;
}

// The part [t0, t1] of the segment inside the box, if any.
bool clipSegment(const Aabb& box, Vec3 from, Vec3 to, float& t0, float& t1) {
    // Each axis narrows the range of t. From z = 0 to z = 10 against a box from z = 2 to 4, the z
    // axis leaves t0 = 0.2 and t1 = 0.4.
    t0 = 0;
    t1 = 1;
    Vec3 d = to - from;
    for (int a = 0; a < 3; ++a) {
        float o = axis(from, a), dir = axis(d, a);
        // A segment parallel to these faces would divide by zero; it is either between them all
        // the way or misses the box.
        if (dir == 0) {
            if (o < axis(box.min, a) || o > axis(box.max, a)) return false;
            continue;
        }
        float e0 = (axis(box.min, a) - o) / dir, e1 = (axis(box.max, a) - o) / dir;
        if (e0 > e1) std::swap(e0, e1);
        t0 = std::max(t0, e0);
        t1 = std::min(t1, e1);
        if (t0 > t1) return false;
    }
    return true;
}
}  // namespace

// ---- registry ----------------------------------------------------------------------------

void Physics::add(Collider& c) {
    // Adding twice would leave the first slot pointing at the collider with nothing to free it.
    assert(c.slot_ < 0);
    int slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot = static_cast<int>(proxies_.size());
        proxies_.emplace_back();
    }
    Proxy& p = proxies_[slot];
    p = Proxy{};
    p.collider = &c;
    // A fresh id on every registration lets live() tell this use of the slot from an earlier one,
    // and makes a collider that is switched on again start new pairs.
    p.id = nextId_++;
    // The transform is not read here but at the next flushPending(), so changes made to it until
    // then still count.
    p.pending = true;
    pending_.push_back(slot);
    c.slot_ = slot;
}

void Physics::remove(Collider& c) {
    int slot = c.slot_;
    if (slot < 0) return;
    // Must come before the proxy is wiped, because it needs the old dynIndex, cell range and
    // flags.
    detach(slot);
    proxies_[slot] = Proxy{};
    freeSlots_.push_back(slot);
    c.slot_ = -1;
}

void Physics::detach(int slot) {
    Proxy& p = proxies_[slot];
    if (p.dynIndex >= 0) {
        int last = moving_.back();
        // The last entry fills the gap: removing slot 4 from {4, 7, 9} leaves {9, 7}, and proxy 9
        // gets index 0. When the slot is itself the last, the lines below still end with its
        // dynIndex at -1.
        moving_[p.dynIndex] = last;
        proxies_[last].dynIndex = p.dynIndex;
        moving_.pop_back();
        p.dynIndex = -1;
    } else if (!p.pending) {
        // A pending slot is in neither moving_ nor the static lists, so there is nothing to undo
        // for it.
        removeStatic(slot);
    }
}

// The slot must be in no list when this is called: new, pending or just detached. Otherwise it
// would be entered twice.
void Physics::classify(int slot) {
    Proxy& p = proxies_[slot];
    p.pending = false;
    p.box = p.collider->worldBounds();
    Component* body = findBody(*p.collider);
    p.body = body;
    p.bodyObject = body ? &body->gameObject() : nullptr;
    if (body) {
        p.dynIndex = static_cast<int>(moving_.size());
        moving_.push_back(slot);
    } else {
        insertStatic(slot);
    }
}

void Physics::flushPending() {
    if (pending_.empty()) return;
    // A slot can be listed here after its collider was removed, or twice if it was then reused.
    // The check skips empty slots, and classify() clears pending, so a second entry does nothing.
    auto list = std::move(pending_);
    pending_.clear();
    for (int slot : list)
        if (proxies_[slot].collider && proxies_[slot].pending) classify(slot);
}

void Physics::bodyChanged(SceneObject& bodyObject) {
    // Inactive children included: the body may be switching off with its whole object.
    std::vector<Collider*> colliders;
    bodyObject.getComponentsInChildren<Collider>(colliders, true);
    for (Collider* c : colliders) {
        int slot = c->slot_;
        if (slot < 0 || proxies_[slot].pending) continue;
        // Taken out of its list now but classified at the next flush, when the body's new state
        // can be seen by findBody().
        detach(slot);
        proxies_[slot].pending = true;
        pending_.push_back(slot);
    }
}

void Physics::sync(Collider& c) {
    int slot = c.slot_;
    if (slot < 0 || proxies_[slot].pending) return;  // a pending collider is read at its first use
    detach(slot);
    classify(slot);  // its place, and whether it now moves with a body
}

void Physics::syncTransforms() {
    flushPending();
    // After the flush no slot is pending, so a negative dynIndex means static here.
    for (std::size_t s = 0; s < proxies_.size(); ++s)
        if (proxies_[s].collider && proxies_[s].dynIndex < 0) restatic(static_cast<int>(s));
    anyStatic_ = false;  // bounds shrink back to what is there now
    for (const Proxy& p : proxies_)
        if (p.collider && p.dynIndex < 0 && finite(p.box)) {
            staticBounds_ = anyStatic_ ? staticBounds_.merged(p.box) : p.box;
            anyStatic_ = true;
        }
}

Component* Physics::bodyOf(const Collider& c) const {
    if (c.slot_ < 0) return nullptr;
    const Proxy& p = proxies_[c.slot_];
    // A pending collider has no stored body yet, so the hierarchy is searched. Otherwise the
    // stored body is the answer, and a change of parent shows once the slot is classified again.
    return p.pending ? findBody(c) : p.body.get();
}

// ---- static buckets ----------------------------------------------------------------------

int Physics::cellOf(float z) const {
    // Rounds down, not toward zero: with 8-unit cells z = -1 falls in cell -1 and z = 1 in cell 0.
    float f = std::floor(z / cellSize_);
    // The clamp keeps the cast within int, and the difference of two cells too, at most 2e9.
    return static_cast<int>(std::clamp(f, -1.0e9f, 1.0e9f));
}

void Physics::insertStatic(int slot) {
    Proxy& p = proxies_[slot];
    bool ok = finite(p.box);
    int lo = ok ? cellOf(p.box.min.z) : 0, hi = ok ? cellOf(p.box.max.z) : 0;
    // Boxes that aren't finite have no cell range and go to large_ as well. With 8-unit cells a
    // box from z = 0 to 255 fills cells 0 to 31 and still fits the buckets; one reaching 256 needs
    // 33 and does not.
    if (!ok || static_cast<long long>(hi) - lo + 1 > kMaxCellsPerCollider) {
        p.large = true;
        large_.push_back(slot);
    } else {
        p.large = false;
        p.cellLo = lo;
        p.cellHi = hi;
        for (int c = lo; c <= hi; ++c) cells_[c].push_back(slot);
    }
    if (ok) {
        // The bounds only grow here and are not reduced on removal. Bounds that are too wide cost
        // linecast() some time but lose no hit; syncTransforms() rebuilds them.
        staticBounds_ = anyStatic_ ? staticBounds_.merged(p.box) : p.box;
        anyStatic_ = true;
    }
}

void Physics::removeStatic(int slot) {
    Proxy& p = proxies_[slot];
    auto drop = [slot](std::vector<int>& v) {
        auto it = std::find(v.begin(), v.end(), slot);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    };
    if (p.large) {
        drop(large_);
        p.large = false;
        return;
    }
    // Uses the range stored at insertion: recomputing it from the box would look in the wrong
    // buckets if cellSize_ had changed since.
    for (int c = p.cellLo; c <= p.cellHi; ++c) {
        auto it = cells_.find(c);
        if (it == cells_.end()) continue;
        drop(it->second);
        // Dropping empty buckets keeps cells_.size() a true count of occupied cells, which the
        // queries use to choose between walking and scanning.
        if (it->second.empty()) cells_.erase(it);
    }
    // Leaves an empty range, so removing the slot again would touch no bucket.
    p.cellHi = p.cellLo - 1;
}

void Physics::restatic(int slot) {
    Proxy& p = proxies_[slot];
    Aabb now = p.collider->worldBounds();
    // A static that has not moved costs just this comparison; its buckets stay as they are.
    if (now == p.box) return;
    removeStatic(slot);
    p.box = now;
    insertStatic(slot);
}

void Physics::sweepStatics() {
    if (sweepBudget_ == 0 || proxies_.empty()) return;
    // The budget counts slots looked at, including free, pending and moving ones. With 16 per step
    // and 160 slots, a given static is checked about every tenth step.
    for (int n = 0; n < sweepBudget_; ++n) {
        if (sweepCursor_ >= proxies_.size()) sweepCursor_ = 0;
        int slot = static_cast<int>(sweepCursor_++);
        const Proxy& p = proxies_[slot];
        if (!p.collider || p.pending || p.dynIndex >= 0) continue;
        if (findBody(*p.collider)) {  // put under a body after it was switched on
            detach(slot);
            classify(slot);
        } else {
            restatic(slot);
        }
    }
}

// Calls fn once for each registered static in large_ or in a bucket between zMin and zMax. These
// are candidates: fn tests the box itself. It must not add or remove statics, since the lists are
// being walked, and it must not rely on the order of calls.
template <typename Fn>
void Physics::forEachStaticNear(float zMin, float zMax, Fn&& fn) {
    ++stamp_;
    auto visit = [&](int slot) {
        Proxy& p = proxies_[slot];
        if (p.stamp == stamp_ || !p.collider || p.pending) return;
        // A collider spanning cells 2 to 4 is listed in three buckets; the stamp lets it through
        // once per query.
        p.stamp = stamp_;
        fn(slot);
    };
    for (int slot : large_) visit(slot);
    // Written as a negation so that a NaN limit also ends the query here.
    if (cells_.empty() || !(zMin <= zMax)) return;
    int lo = cellOf(zMin), hi = cellOf(zMax);
    // When the range has more cells than there are buckets, going through the map is shorter: 40
    // buckets are scanned instead of 1000 cells looked up.
    if (static_cast<long long>(hi) - lo + 1 > static_cast<long long>(cells_.size())) {
        for (auto& [cell, slots] : cells_)
            if (cell >= lo && cell <= hi)
                for (int slot : slots) visit(slot);
        return;
    }
    for (int c = lo; c <= hi; ++c) {
        auto it = cells_.find(c);
        if (it == cells_.end()) continue;
        for (int slot : it->second) visit(slot);
    }
}

// ---- trigger events ----------------------------------------------------------------------

bool Physics::usable(const Proxy& p) const {
    // A collider waiting to be destroyed is still registered, so it has to be ruled out
    // separately.
    return p.collider && !p.pending && !world().destroyPending(*p.collider);
}

// True while the slot still holds the same registration. If a pair noted slot 3 with id 10 and the
// slot now holds id 25, the old collider is gone and the pair is dead.
bool Physics::live(int slot, std::uint64_t id) const {
    if (slot < 0 || static_cast<std::size_t>(slot) >= proxies_.size()) return false;
    const Proxy& p = proxies_[slot];
    return p.collider && p.id == id && !world().destroyPending(*p.collider);
}

void Physics::buildPairs() {
    current_.clear();
    auto addPair = [this](const Proxy& x, int sx, const Proxy& y, int sy) {
        // The smaller id goes first, so a pair has the same key in every step whichever side was
        // found first.
        if (x.id < y.id)
            current_.push_back({x.id, y.id, sx, sy});
        else
            current_.push_back({y.id, x.id, sy, sx});
    };
    for (std::size_t i = 0; i < moving_.size(); ++i) {
        int ds = moving_[i];
        const Proxy& d = proxies_[ds];
        if (!usable(d)) continue;
        forEachStaticNear(d.box.min.z, d.box.max.z, [&](int ss) {
            const Proxy& s = proxies_[ss];
            ++candidateTests_;
            if (!(d.collider->isTrigger || s.collider->isTrigger) || !d.box.overlapsOpen(s.box) || !usable(s))
                return;
            addPair(d, ds, s, ss);
        });
        // Starts after i, so two moving colliders are tested against each other once: three of
        // them make three tests.
        for (std::size_t j = i + 1; j < moving_.size(); ++j) {
            int os = moving_[j];
            const Proxy& o = proxies_[os];
            ++candidateTests_;
            if (o.bodyObject == d.bodyObject) continue;  // one body's own colliders never pair
            if (!(d.collider->isTrigger || o.collider->isTrigger) || !d.box.overlapsOpen(o.box) || !usable(o))
                continue;
            addPair(d, ds, o, os);
        }
    }
    // The comparison in afterPhysicsStep() needs both lists sorted, and the order of events
    // follows from it.
    std::sort(current_.begin(), current_.end());
}

void Physics::afterPhysicsStep() {
    flushPending();
    // Moving colliders are read every step; one whose body went away or that was taken out from
    // under its body (a projectile detached from the hand) is classified again.
    std::vector<int> stale;
    // Stale slots are collected first, because detach() and classify() reorder moving_ and would
    // upset this loop.
    for (int slot : moving_) {
        Proxy& p = proxies_[slot];
        Component* body = p.body.get();
        if (!body || !body->isActiveAndEnabled() || !inSubtree(&p.collider->gameObject(), p.bodyObject))
            stale.push_back(slot);
        p.box = p.collider->worldBounds();
    }
    for (int slot : stale) {
        detach(slot);
        classify(slot);
    }
    sweepStatics();
    buildPairs();

    // Events are copied out before any is delivered, so handlers can add and remove colliders
    // without disturbing the comparison.
    std::vector<Pair> exits, enters;
    // Walks both sorted lists together. With pairs_ {1-2, 1-5} and current_ {1-5, 3-4}, 1-2 exits,
    // 1-5 goes on silently and 3-4 enters.
    std::size_t i = 0, j = 0;
    while (i < pairs_.size() || j < current_.size()) {
        if (j == current_.size() || (i < pairs_.size() && pairs_[i] < current_[j])) {
            const Pair& gone = pairs_[i++];
            // Parted while both are still there: an exit. A side that went away: silence.
            if (live(gone.slotA, gone.a) && live(gone.slotB, gone.b)) exits.push_back(gone);
        } else if (i == pairs_.size() || current_[j] < pairs_[i]) {
            enters.push_back(current_[j++]);
        } else {
            ++i;
            ++j;
        }
    }
    // Swapped before delivery, so contacts() called from a handler already shows this step's
    // pairs.
    pairs_.swap(current_);
    for (const Pair& p : exits) deliver(p, false);
    for (const Pair& p : enters) deliver(p, true);
}

void Physics::deliver(const Pair& pair, bool enter) {
    // Asked again before every call, since an earlier handler of the same step may have removed
    // either side.
    auto bothLive = [&] { return live(pair.slotA, pair.a) && live(pair.slotB, pair.b); };
    if (!bothLive()) return;
    Collider* a = proxies_[pair.slotA].collider;
    Collider* b = proxies_[pair.slotB].collider;
    auto notify = [&](Collider& self, Collider& other) {
        // The components are held by reference in a copy, because a handler may add or destroy
        // components on the object being notified.
        std::vector<Ref<Component>> listeners;
        for (auto& c : self.gameObject().components()) listeners.emplace_back(c.get());
        for (auto& ref : listeners) {
            if (!bothLive()) return false;  // a handler spent one of the volumes
            Component* c = ref.get();
            if (!c || !c->isActiveAndEnabled()) continue;
            if (enter)
                c->onTriggerEnter(other);
            else
                c->onTriggerExit(other);
        }
        return bothLive();
    };
    // The side with the smaller id, the one registered earlier, hears first. If its handlers end
    // the pair, the other side hears nothing.
    if (notify(*a, *b)) notify(*b, *a);
}

// ---- queries -----------------------------------------------------------------------------

std::optional<LinecastHit> Physics::linecast(Vec3 from, Vec3 to, const QueryFilter& filter) {
    flushPending();
    // A hit has t between 0 and 1, so 2 stands for no hit yet.
    float bestT = 2;
    std::uint64_t bestId = 0;
    int bestSlot = -1;
    SegmentHit best{};
    Aabb bestBox{};
    auto consider = [&](int slot) {
        Proxy& p = proxies_[slot];
        if (!p.collider || p.pending) return;
        Collider& c = *p.collider;
        if (!filter.hitTriggers && c.isTrigger) return;
        if (!filter.tag.empty() && !c.compareTag(filter.tag)) return;
        if (filter.ignore && inSubtree(&c.gameObject(), filter.ignore)) return;
        // A moving collider may have moved since the last step, so its box is read now; a static
        // one uses its stored box.
        Aabb box = p.dynIndex >= 0 ? c.worldBounds() : p.box;
        auto h = intersectSegment(box, from, to, 0, std::min(bestT, 1.0f));
        if (!h || h->axis < 0) return;  // misses, or starts inside
        // At equal distance the lower id wins, which makes the result independent of the order of
        // visits.
        if (h->t > bestT || (h->t == bestT && p.id > bestId)) return;
        if (world().destroyPending(c)) return;
        bestT = h->t;
        bestId = p.id;
        bestSlot = slot;
        best = *h;
        bestBox = box;
    };
    for (int slot : moving_) consider(slot);

    float t0, t1;
    // Clipping to the statics' bounds limits the walk. A cast from z = 0 to 1000 over statics that
    // end at z = 100 gets t1 = 0.1 and visits cells 0 to 12.
    if (anyStatic_ && clipSegment(staticBounds_, from, to, t0, t1)) {
        float dz = to.z - from.z;
        float z0 = from.z + dz * t0, z1 = from.z + dz * t1;
        ++stamp_;
        auto visit = [&](int slot) {
            Proxy& p = proxies_[slot];
            if (p.stamp == stamp_) return;
            p.stamp = stamp_;
            consider(slot);
        };
        for (int slot : large_) visit(slot);
        int c0 = cellOf(z0), c1 = cellOf(z1);
        int step = c1 >= c0 ? 1 : -1;
        // From cell 5 down to cell 2 the step is -1 and the span is 4, both ends included.
        long long span = static_cast<long long>(c1 - c0) * step + 1;
        if (span > static_cast<long long>(cells_.size())) {
            for (auto& [cell, slots] : cells_)
                if ((cell - c0) * step >= 0 && (c1 - cell) * step >= 0)
                    for (int slot : slots) visit(slot);
        } else {
            // Walk the buckets in the segment's direction; stop once the best hit lies behind.
            for (int c = c0;; c += step) {
                if (auto it = cells_.find(c); it != cells_.end())
                    for (int slot : it->second) visit(slot);
                // Once a hit lies in this bucket or an earlier one, later buckets can add only
                // colliders entered further along. A hit at z = 20 ends an upward walk at cell 2.
                if (bestT <= 1 && (cellOf(from.z + dz * bestT) - c) * step <= 0) break;
                if (c == c1) break;
            }
        }
    }
    if (bestSlot < 0) return std::nullopt;

    Proxy& p = proxies_[bestSlot];
    LinecastHit hit;
    hit.collider = p.collider;
    hit.object = &p.collider->gameObject();
    hit.tag = hit.object->tag();
    Vec3 d = to - from;
    hit.point = from + d * bestT;
    // The coordinate on the hit axis is taken from the face itself, so rounding in t cannot put
    // the point beside it.
    setAxis(hit.point, best.axis,
            best.sign > 0 ? axis(bestBox.max, best.axis) : axis(bestBox.min, best.axis));
    setAxis(hit.normal, best.axis, best.sign);
    hit.distance = d.length() * bestT;
    return hit;
}

unsigned Physics::moveCharacter(CharacterMover& mover, Vec3 delta) {
    flushPending();
    Aabb box = mover.worldBounds();
    // Covers the start, the end and the ground probe below, so one gathering serves the three axis
    // moves and the grounded test.
    Aabb sweep = box.merged(box.translated(delta));
    sweep.min.y -= CharacterMover::kGroundProbe;
    const SceneObject* self = &mover.gameObject();

    std::vector<Aabb> solids;
    auto gather = [&](int slot) {
        const Proxy& p = proxies_[slot];
        if (!p.collider || p.pending || p.collider->isTrigger) return;
        if (p.bodyObject == self || inSubtree(&p.collider->gameObject(), self)) return;  // its own
        Aabb b = p.dynIndex >= 0 ? p.collider->worldBounds() : p.box;
        // A solid the character is already inside is left out, so it can walk out instead of being
        // held.
        if (!b.overlaps(sweep) || overlapsStrictly(box, b, -1)) return;  // far, or already inside
        if (world().destroyPending(*p.collider)) return;
        solids.push_back(b);
    };
    forEachStaticNear(sweep.min.z, sweep.max.z, gather);
    for (int slot : moving_) gather(slot);

    Vec3 moved{};
    unsigned flags = kCollidedNone;
    // Height first, then x, then z, each from where the last one ended. A rise that clears a low
    // obstacle therefore counts before the forward move is tested against it.
    for (int a : {1, 0, 2}) {
        float v = axis(delta, a);
        if (v == 0) continue;
        float allowed = v;
        for (const Aabb& s : solids) {
            if (!overlapsStrictly(box, s, a)) continue;
            if (v > 0) {
                float gap = axis(s.min, a) - axis(box.max, a);
                // With v = 2 and a gap of 0.5 the move is cut to 0.5. A gap within kEps below zero
                // counts as contact and gives 0; a more negative one means the solid is not ahead.
                if (gap >= -kEps) allowed = std::min(allowed, std::max(gap, 0.0f));
            } else {
                float gap = axis(box.min, a) - axis(s.max, a);
                // The same with signs turned: v = -2 and a gap of 0.5 give -0.5.
                if (gap >= -kEps) allowed = std::max(allowed, -std::max(gap, 0.0f));
            }
        }
        setAxis(box.min, a, axis(box.min, a) + allowed);
        setAxis(box.max, a, axis(box.max, a) + allowed);
        setAxis(moved, a, allowed);
        // The exact comparison works because allowed starts as a copy of v and changes only when a
        // solid cuts it.
        if (allowed != v) flags |= a != 1 ? kCollidedSides : (v < 0 ? kCollidedBelow : kCollidedAbove);
    }
    if (moved.x != 0 || moved.y != 0 || moved.z != 0) mover.transform().translate(moved);

    bool grounded = (flags & kCollidedBelow) != 0;
    // A character standing still or moving level has no downward move to block, so solids just
    // under the moved box are looked for as well.
    for (const Aabb& s : solids) {
        float gap = box.min.y - s.max.y;
        if (gap >= -kEps && gap <= CharacterMover::kGroundProbe && overlapsStrictly(box, s, 1))
            grounded = true;
    }
    mover.grounded_ = grounded;
    mover.flags_ = flags;
    return flags;
}

// ---- inspection --------------------------------------------------------------------------

Physics::Stats Physics::stats() const {
    Stats s;
    // Includes pending colliders, which are not yet counted as moving or static.
    for (const Proxy& p : proxies_)
        if (p.collider) ++s.colliders;
    s.moving = static_cast<int>(moving_.size());
    s.activePairs = static_cast<int>(pairs_.size());
    s.candidateTests = candidateTests_;
    return s;
}

std::vector<Collider*> Physics::contacts(const Collider& c) const {
    std::vector<Collider*> out;
    if (c.slot_ < 0) return out;
    // Matched by id, so a collider switched off and on again has no contacts until the next step
    // pairs it anew.
    std::uint64_t id = proxies_[c.slot_].id;
    for (const Pair& p : pairs_) {
        if (p.a == id && live(p.slotB, p.b))
            out.push_back(proxies_[p.slotB].collider);
        else if (p.b == id && live(p.slotA, p.a))
            out.push_back(proxies_[p.slotA].collider);
    }
    return out;
}

}  // namespace dv::engine
