#pragma once
// A value that arrives later (a backend answer, a web request), awaited by routines with
// `co_await`. The producer may resolve it from any thread; routines see it on the main thread
// at the next routine pass.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace dv::engine {

struct AsyncStateBase {
    std::atomic<bool> ready{false};
    virtual ~AsyncStateBase() = default;
};

template <typename T>
struct AsyncState : AsyncStateBase {
    std::mutex mutex;
    std::optional<T> value;
};

template <typename T>
class Async {
public:
    Async() : state_(std::make_shared<AsyncState<T>>()) {}
    static Async resolved(T value) {
        Async a;
        a.resolve(std::move(value));
        return a;
    }
    // First resolution wins; later ones are ignored.
    void resolve(T value) const {
        std::lock_guard lock(state_->mutex);
        if (state_->ready.load()) return;
        state_->value = std::move(value);
        state_->ready.store(true, std::memory_order_release);
    }
    bool ready() const { return state_->ready.load(std::memory_order_acquire); }
    // Only after ready().
    const T& value() const { return *state_->value; }
    std::shared_ptr<AsyncStateBase> state() const { return state_; }

    // co_await support (the routine runner polls ready() each pass).
    bool await_ready() const { return ready(); }
    template <typename Handle>
    void await_suspend(Handle h) const { h.promise().waitFor(state_); }
    T await_resume() const { return *state_->value; }

private:
    std::shared_ptr<AsyncState<T>> state_;
};

}  // namespace dv::engine
