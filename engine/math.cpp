/*
 * Builds quaternions from degrees and turns them back into euler angles, with negative results
 * raised by 360.
 */
#include "engine/math.h"

namespace dv::engine {

namespace {
constexpr float kDeg = 3.14159265358979f / 180.0f;
}

Quat Quat::angleAxis(float degrees, Vec3 axis) {
    Vec3 a = axis.normalized();
    // A quaternion holds half the angle: 90 degrees about y gives (0, 0.707, 0, 0.707).
    float h = degrees * kDeg * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat Quat::euler(float ex, float ey, float ez) {
    return angleAxis(ey, {0, 1, 0}) * angleAxis(ex, {1, 0, 0}) * angleAxis(ez, {0, 0, 1});
}

Vec3 Quat::eulerAngles() const {
    // Inverse of euler(): y * x * z order.
    float sinX = 2.0f * (w * x - y * z);
    // Rounding can push this past 1, where asin gives NaN.
    sinX = std::clamp(sinX, -1.0f, 1.0f);
    float ax = std::asin(sinX);
    float ay, az;
    if (std::fabs(sinX) < 0.9999f) {
        ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y));
        az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z));
    } else {
        // Near x = 90 or -90, y and z turn about one axis, so y takes the whole turn.
        ay = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
        az = 0;
    }
    auto wrap = [](float d) { return d < 0 ? d + 360.0f : d; };
    return {wrap(ax / kDeg), wrap(ay / kDeg), wrap(az / kDeg)};
}

}  // namespace dv::engine
