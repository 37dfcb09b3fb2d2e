#pragma once
// A token bucket per peer: each datagram takes one token; the bucket refills with time. Going
// below zero means the datagram is dropped; going below -kickDebt means the peer is flooding.
#include <algorithm>

namespace dv::server::relay {

class Throttle {
  public:
    enum class Verdict { Pass, Drop, Kick };
    Throttle() = default;
    Throttle(double rate, double burst, double kickDebt, double now)
        : rate_(rate), burst_(burst), kickDebt_(kickDebt), tokens_(burst), last_(now) {}

    Verdict take(double now) {
        refill(now);
        tokens_ -= 1;
        if (tokens_ >= 0) return Verdict::Pass;
        return tokens_ < -kickDebt_ ? Verdict::Kick : Verdict::Drop;
    }

  private:
    void refill(double now) {
        if (now > last_) tokens_ = std::min(burst_, tokens_ + (now - last_) * rate_);
        last_ = std::max(last_, now);
    }
    double rate_ = 0, burst_ = 0, kickDebt_ = 0;
    double tokens_ = 0, last_ = 0;
};

}  // namespace dv::server::relay
