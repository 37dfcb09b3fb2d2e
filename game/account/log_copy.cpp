/*
 * Sorts log lines by thread: the subscribed callback runs the handler directly on the main thread
 * and otherwise queues under a mutex for deliverQueued. Shared records its creator's thread id, so
 * start must run on the main thread. Starting again stops the earlier copy first.
 */
#include "game/account/log_copy.h"

#include <mutex>
#include <vector>

#include "engine/world.h"

namespace dv::game {

struct LogCopy::Shared {
    std::thread::id mainThread = std::this_thread::get_id();
    std::mutex mutex;
    bool active = true;
    Handler handler;  // main thread only
    std::vector<log::Line> queued;
};

void LogCopy::start(engine::World& world, Handler handler) {
    stop();
    shared_ = std::make_shared<Shared>();
    shared_->handler = std::move(handler);
    log_ = &world.log();
    std::weak_ptr<Shared> weak = shared_;
    subscription_ = log_->subscribe([weak](const log::Line& line) {
        auto s = weak.lock();
        if (!s) return;
        if (std::this_thread::get_id() == s->mainThread) {
            if (s->active && s->handler) s->handler(line);
            return;
        }
        std::lock_guard lock(s->mutex);
        // With 1000 lines waiting, further ones are dropped until the queue is drained.
        if (s->active && s->queued.size() < 1000) s->queued.push_back(line);
    });
}

void LogCopy::stop() {
    if (!shared_) return;
    {
        // A callback on another thread may still hold Shared; clearing active under the lock keeps
        // it from queueing.
        std::lock_guard lock(shared_->mutex);
        shared_->active = false;
        shared_->queued.clear();
    }
    log_->unsubscribe(subscription_);
    shared_.reset();
    log_ = nullptr;
}

void LogCopy::deliverQueued() {
    if (!shared_) return;
    std::vector<log::Line> lines;
    {
        // Swapping lets handlers run without the lock.
        std::lock_guard lock(shared_->mutex);
        lines.swap(shared_->queued);
    }
    for (auto& line : lines)
        if (shared_ && shared_->handler) shared_->handler(line);
}

}  // namespace dv::game
