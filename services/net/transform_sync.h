#pragma once
// Keeps copies of a moving object in step with its owner: the owner streams its position and
// velocity; a copy aims at where the owner should be by now — the last position plus velocity
// for the time since it arrived and the time it travelled (owner → relay → here, about one round
// trip to the relay), capped — and closes the gap smoothly, or jumps when it is too far.
#include "engine/component.h"
#include "engine/math.h"
#include "services/net/view_stream.h"

namespace dv::services::net {

class TransformSync : public engine::Component, public StreamObserver {
  public:
    float smoothing = 12.0f;        // 1/s: how fast a copy closes the gap
    float teleportDistance = 4.0f;  // a copy further off than this jumps
    float maxExtrapolation = 0.5f;  // seconds of velocity a copy looks ahead at most

    void onStart() override;
    void onFrame() override;
    void onSerializeView(ViewStream& stream) override;

    // The owner's measured velocity; on a copy the last one received.
    engine::Vec3 velocity() const { return velocity_; }
    // Where a copy is heading (its owner's extrapolated position).
    engine::Vec3 target() const;
    bool hasReceived() const { return received_; }

  private:
    bool owned() const;
    engine::Vec3 lastPosition_{};
    bool measured_ = false;
    engine::Vec3 velocity_{};
    engine::Vec3 netPosition_{};
    double netTime_ = 0;
    bool received_ = false;
};

}  // namespace dv::services::net
