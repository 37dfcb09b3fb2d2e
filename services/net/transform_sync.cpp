#include "services/net/transform_sync.h"

#include <algorithm>
#include <cmath>

#include "engine/world.h"
#include "services/net/network.h"
#include "services/net/network_view.h"

namespace dv::services::net {

void TransformSync::onStart() {
    if (auto* view = gameObject().getComponent<NetworkView>())
        view->addObserved(*this);
    else
        log().error("net", "TransformSync on {} has no NetworkView", gameObject().name());
    lastPosition_ = transform().position();
}

bool TransformSync::owned() const {
    auto* view = gameObject().getComponent<NetworkView>();
    return !view || view->isMine();
}

engine::Vec3 TransformSync::target() const {
    double age = clock().realTime() - netTime_ + world().system<Network>().roundTripSeconds();
    float ahead = static_cast<float>(std::clamp(age, 0.0, static_cast<double>(maxExtrapolation)));
    return netPosition_ + velocity_ * ahead;
}

void TransformSync::onFrame() {
    float dt = clock().unscaledDeltaTime();
    if (owned()) {
        engine::Vec3 now = transform().position();
        if (measured_ && dt > 0) velocity_ = (now - lastPosition_) / dt;
        lastPosition_ = now;
        measured_ = true;
        return;
    }
    if (!received_) return;
    // Dead reckoning: move on with the owner's velocity while the last report is fresh, then
    // close what gap is left a little each frame. Following with velocity leaves no steady lag
    // on a straight run; a filter alone would trail by speed / smoothing.
    engine::Vec3 current = transform().position();
    double age = clock().realTime() - netTime_ + world().system<Network>().roundTripSeconds();
    if (age < maxExtrapolation) current += velocity_ * dt;
    engine::Vec3 goal = target();
    if (engine::Vec3::distance(current, goal) > teleportDistance) {
        transform().setPosition(goal);
        return;
    }
    float blend = 1.0f - std::exp(-smoothing * dt);
    transform().setPosition(engine::Vec3::lerp(current, goal, blend));
}

void TransformSync::onSerializeView(ViewStream& stream) {
    if (stream.isWriting()) {
        stream.sendNext(transform().position());
        stream.sendNext(velocity_);
        return;
    }
    auto position = stream.receiveNext<engine::Vec3>();
    auto velocity = stream.receiveNext<engine::Vec3>();
    if (!position || !velocity) return;
    bool first = !received_;
    netPosition_ = *position;
    velocity_ = *velocity;
    netTime_ = stream.info().receivedAt;
    received_ = true;
    if (first) transform().setPosition(netPosition_);  // a new copy starts where the owner is
}

}  // namespace dv::services::net
