#pragma once
// Copies a world's log lines to a handler on the main thread. Lines written on the main thread
// reach the handler at once; lines from other threads wait in a queue until deliverQueued()
// (call it each frame). Used by the on-screen log copies of the login scene.
#include <functional>
#include <memory>
#include <thread>

#include "engine/log.h"

namespace dv::engine {
class World;
}

namespace dv::game {

class LogCopy {
  public:
    using Handler = std::function<void(const log::Line&)>;
    LogCopy() = default;
    LogCopy(const LogCopy&) = delete;
    LogCopy& operator=(const LogCopy&) = delete;
    ~LogCopy() { stop(); }

    void start(engine::World& world, Handler handler);
    void stop();
    void deliverQueued();

  private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
    log::Log* log_ = nullptr;
    int subscription_ = 0;
};

}  // namespace dv::game
