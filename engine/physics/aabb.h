#pragma once
// Axis-aligned boxes in world space and the segment test the line casts use.
#include <optional>

#include "engine/math.h"

namespace dv::engine {

struct Aabb {
    Vec3 min{};
    Vec3 max{};

    static Aabb fromCenter(Vec3 center, Vec3 halfExtents) {
        return {center - halfExtents, center + halfExtents};
    }
    Vec3 center() const { return (min + max) * 0.5f; }
    Vec3 size() const { return max - min; }
    // Open boxes: faces that only touch do not overlap (a runner standing on the road is not
    // inside it). Trigger pairs use this.
    bool overlapsOpen(const Aabb& o) const {
        return min.x < o.max.x && max.x > o.min.x && min.y < o.max.y && max.y > o.min.y && min.z < o.max.z &&
               max.z > o.min.z;
    }
    // Closed boxes: touching faces count.
    bool overlaps(const Aabb& o) const {
        return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
               min.z <= o.max.z && max.z >= o.min.z;
    }
    bool containsStrictly(Vec3 p) const {
        return p.x > min.x && p.x < max.x && p.y > min.y && p.y < max.y && p.z > min.z && p.z < max.z;
    }
    Aabb merged(const Aabb& o) const {
        return {{std::min(min.x, o.min.x), std::min(min.y, o.min.y), std::min(min.z, o.min.z)},
                {std::max(max.x, o.max.x), std::max(max.y, o.max.y), std::max(max.z, o.max.z)}};
    }
    Aabb translated(Vec3 d) const { return {min + d, max + d}; }
    friend bool operator==(const Aabb&, const Aabb&) = default;
};

inline float axis(Vec3 v, int a) {
    return a == 0 ? v.x : (a == 1 ? v.y : v.z);
}
inline void setAxis(Vec3& v, int a, float value) {
    (a == 0 ? v.x : (a == 1 ? v.y : v.z)) = value;
}

struct SegmentHit {
    float t = 0;     // 0..1 along the segment
    int axis = -1;   // the axis whose face was entered (-1: no face, the segment starts on the box)
    float sign = 0;  // the entered face's outward direction along that axis
};

// Where the segment from + (to - from)·t, t in [tMin, tMax], first meets the box (slab method).
// A segment that starts on a face reports that face at t = tMin; one that starts inside reports
// axis -1.
inline std::optional<SegmentHit> intersectSegment(const Aabb& box, Vec3 from, Vec3 to, float tMin = 0,
                                                  float tMax = 1) {
    Vec3 d = to - from;
    float enter = -1e30f, leave = 1e30f, sign = 0;
    int enterAxis = -1;
    for (int a = 0; a < 3; ++a) {
        float o = axis(from, a), dir = axis(d, a), lo = axis(box.min, a), hi = axis(box.max, a);
        if (dir == 0) {
            if (o < lo || o > hi) return std::nullopt;
            continue;
        }
        float t0 = (lo - o) / dir, t1 = (hi - o) / dir, s = -1;
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1;
        }
        if (t0 > enter) {
            enter = t0;
            enterAxis = a;
            sign = s;
        }
        leave = std::min(leave, t1);
    }
    if (enter > leave || leave < tMin || enter > tMax) return std::nullopt;
    if (enter < tMin) return SegmentHit{tMin, -1, 0};
    return SegmentHit{enter, enterAxis, sign};
}

}  // namespace dv::engine
