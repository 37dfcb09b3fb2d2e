#pragma once
// Observed streams. The owner of a view writes each of the view's observers at the send rate;
// every other client reads them, in order, stale ones dropped. One function serves both sides:
//
//     void PlayerSync::onSerializeView(ViewStream& stream) {
//         if (stream.isWriting()) stream.sendNext(controller->player_State);
//         else if (IsSending) if (auto s = stream.receiveNext<std::string>()) controller->player_State = *s;
//     }
//
// Each observer has a segment of its own, so values one observer leaves unread are simply gone.
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>

#include "engine/math.h"
#include "protocol/stream_values.h"

namespace dv::services::net {

struct StreamInfo {
    int sender = 0;         // actor number of the writer
    std::uint32_t seq = 0;  // the writer's stream sequence number
    double receivedAt = 0;  // local real time (World clock) when it arrived
};

class ViewStream {
  public:
    static ViewStream writer() { return ViewStream(true, {}, {}); }
    static ViewStream reader(protocol::relay::StreamSegment segment, StreamInfo info) {
        return ViewStream(false, std::move(segment), info);
    }

    bool isWriting() const { return writing_; }
    bool isReading() const { return !writing_; }
    const StreamInfo& info() const { return info_; }
    std::size_t count() const { return values_.size(); }

    void sendNext(const std::string& v) { push(v); }
    void sendNext(const char* v) { push(std::string(v)); }
    void sendNext(int v) { push(static_cast<std::int32_t>(v)); }
    void sendNext(float v) { push(v); }
    void sendNext(bool v) { push(v); }
    void sendNext(engine::Vec3 v) { push(std::array<float, 3>{v.x, v.y, v.z}); }
    void sendNext(engine::Quat q) { push(std::array<float, 4>{q.x, q.y, q.z, q.w}); }

    // The next value if it has this type; nullopt (and nothing consumed) otherwise.
    template <typename T>
    std::optional<T> receiveNext();

    // Writes v on the owner, reads into v on copies (v keeps its value when nothing fits).
    template <typename T>
    void serialize(T& v) {
        if (writing_) {
            sendNext(v);
        } else if (auto got = receiveNext<T>()) {
            v = *got;
        }
    }

    const protocol::relay::StreamSegment& values() const { return values_; }

  private:
    ViewStream(bool writing, protocol::relay::StreamSegment values, StreamInfo info)
        : writing_(writing), values_(std::move(values)), info_(info) {}
    void push(protocol::relay::StreamValue v) {
        if (writing_ && values_.size() < protocol::relay::kMaxValuesPerSegment)
            values_.push_back(std::move(v));
    }

    bool writing_;
    protocol::relay::StreamSegment values_;
    std::size_t next_ = 0;
    StreamInfo info_;
};

template <typename T>
std::optional<T> ViewStream::receiveNext() {
    if (writing_ || next_ >= values_.size()) return std::nullopt;
    const auto& v = values_[next_];
    std::optional<T> out;
    if constexpr (std::is_same_v<T, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) out = *s;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (auto* b = std::get_if<bool>(&v)) out = *b;
    } else if constexpr (std::is_same_v<T, float>) {
        if (auto* f = std::get_if<float>(&v)) out = *f;
    } else if constexpr (std::is_same_v<T, engine::Vec3>) {
        if (auto* a = std::get_if<std::array<float, 3>>(&v)) out = engine::Vec3{(*a)[0], (*a)[1], (*a)[2]};
    } else if constexpr (std::is_same_v<T, engine::Quat>) {
        if (auto* a = std::get_if<std::array<float, 4>>(&v))
            out = engine::Quat{(*a)[0], (*a)[1], (*a)[2], (*a)[3]};
    } else {
        static_assert(std::is_integral_v<T>, "streams carry string, int, float, bool, Vec3 and Quat");
        if (auto* i = std::get_if<std::int32_t>(&v)) out = static_cast<T>(*i);
    }
    if (out) ++next_;
    return out;
}

// A component whose state travels in its view's stream (PlayerSync, BossSync, TransformSync).
class StreamObserver {
  public:
    virtual ~StreamObserver() = default;
    virtual void onSerializeView(ViewStream& stream) = 0;
};

}  // namespace dv::services::net
