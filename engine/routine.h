#pragma once
// Resumable routines: C++20 coroutines that wait game time, real time, a frame, a condition, an
// asynchronous value or another routine. A routine belongs to the component that started it and
// stops with it; the world resumes routines once per tick, after scheduled calls.
#include <coroutine>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/async.h"

namespace dv::engine {

class World;

class Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, GameTime, RealTime, Frame, Predicate, AsyncValue, Child };

    struct promise_type {
        World* world = nullptr;
        WaitKind kind = WaitKind::None;
        double until = 0;                       // GameTime / RealTime deadline
        long long frame = 0;                    // Frame: resume when frameCount > frame
        std::function<bool()> predicate;
        std::shared_ptr<AsyncStateBase> async;
        Handle child;                           // owned while kind == Child

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
        void waitFor(std::shared_ptr<AsyncStateBase> s) {
            kind = WaitKind::AsyncValue;
            async = std::move(s);
        }
        ~promise_type() {
            if (child) child.destroy();
        }
    };

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // `co_await childRoutine();` runs the child to its end, then resumes the caller.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && { return ChildAwaiter{release()}; }

private:
    Handle h_;
};

// The awaitables. `co_await wait(2.0f)` and friends inside a component's member routine.
struct WaitSeconds {
    float seconds;
    bool realtime;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};
// The awaiter holds its predicate on the heap and is trivially destructible: g++ 12 may destroy
// temporaries of a co_await expression twice when a suspended routine is destroyed, which must
// then be harmless. The promise takes the predicate over when the routine suspends.
struct Until {
    std::function<bool()>* predicate;
    bool await_ready() {
        if (!(*predicate)()) return false;
        delete predicate;
        predicate = nullptr;
        return true;
    }
    void await_suspend(Routine::Handle h) {
        h.promise().kind = Routine::WaitKind::Predicate;
        h.promise().predicate = std::move(*predicate);
        delete predicate;
        predicate = nullptr;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(float seconds) { return {seconds, false}; }
inline WaitSeconds waitRealtime(float seconds) { return {seconds, true}; }
inline NextFrame nextFrame() { return {}; }
// A temporary predicate must be trivially destructible (capture `this`, references, numbers):
// g++ 12 destroys a co_await expression's argument temporaries twice when the routine is destroyed
// while it waits. Name a predicate with owning captures first: `auto done = [s] {...};
// co_await until(done);`.
template <typename Predicate>
Until until(Predicate&& predicate) {
    static_assert(std::is_lvalue_reference_v<Predicate> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>,
                  "until(): name a predicate that owns captures before awaiting it");
    return {new std::function<bool()>(std::forward<Predicate>(predicate))};
}

}  // namespace dv::engine
