// Scheduled calls and routines against the world's clock.
#include <gtest/gtest.h>

#include "engine/world.h"

using namespace dv::engine;

namespace {

struct Counter : Component {
    int calls = 0;
    void Bump() { ++calls; }
};

// Waits the same number of seconds on either the real or the game clock, so a test can compare the
// two under a time scale. Set the fields before calling startRoutine, which runs Wait up to its
// first wait at once.
struct Waiter : Component {
    bool realtime = false;
    float seconds = 4.0f;
    bool done = false;
    Routine Wait() {
        if (realtime) co_await waitRealtime(seconds);
        else co_await wait(seconds);
        done = true;
    }
};

// Ticks `seconds` of real time in frames of `frame` seconds; returns the real time it took for
// `pred` to hold (or -1).
template <typename Pred>
double runUntil(World& w, double seconds, Pred pred, double frame = 0.02) {
    // Time is measured from the call, so successive runs add up. The predicate is tested before
    // each tick and once more at the end, so a condition met by the last frame still counts. A
    // predicate that is always false simply lets the time pass.
    double start = w.clock().realTime();
    while (w.clock().realTime() - start < seconds + 1e-9) {
        if (pred()) return w.clock().realTime() - start;
        w.tick(frame);
    }
    return pred() ? w.clock().realTime() - start : -1;
}

}  // namespace

TEST(ScheduledCalls, PileUpAndNoneCancelsAnother) {
    World w;
    auto& c = w.createObject("o").addComponent<Counter>();
    c.schedule<&Counter::Bump>(1.0f);
    c.schedule<&Counter::Bump>(1.0f);
    c.schedule<&Counter::Bump>(1.5f);
    EXPECT_EQ(c.pendingScheduled("Bump"), 3);
    // Passes 1.0 s but not 1.5 s, so the two equal calls have both run and the third is still
    // pending.
    runUntil(w, 1.01, [] { return false; });
    EXPECT_EQ(c.calls, 2);
    runUntil(w, 0.5, [] { return false; });
    EXPECT_EQ(c.calls, 3);
    EXPECT_EQ(c.pendingScheduled(), 0);
}

TEST(ScheduledCalls, DropWhenTheObjectIsDestroyed) {
    World w;
    auto& o = w.createObject("o");
    auto& c = o.addComponent<Counter>();
    c.schedule<&Counter::Bump>(0.5f);
    c.schedule<&Counter::Bump>(2.0f);
    // The reference watches the component and turns false once its object is destroyed; c itself
    // must not be used after that.
    Ref<Counter> ref(&c);
    runUntil(w, 0.6, [] { return false; });
    EXPECT_EQ(c.calls, 1);
    w.destroy(o);
    EXPECT_FALSE(ref);
    // Runs well past the 2 s at which the second call would have been due.
    runUntil(w, 3.0, [] { return false; });  // nothing runs on a destroyed component
}

TEST(ScheduledCalls, RunInGameTime) {
    World w;
    w.clock().setTimeScale(0.2f);
    auto& c = w.createObject("o").addComponent<Counter>();
    c.schedule<&Counter::Bump>(1.0f);
    double took = runUntil(w, 10.0, [&] { return c.calls == 1; });
    EXPECT_NEAR(took, 5.0, 0.03);  // 1 s of game time at scale 0.2
}

TEST(Routines, RealTimeAndGameTimeWaitsUnderTimeScale) {
    struct Case { bool realtime; double expectReal; };
    // Both wait 4 s. At scale 0.2 game time needs 4 / 0.2 = 20 real seconds, while the real-time
    // wait is unaffected.
    const Case cases[] = {{true, 4.0}, {false, 20.0}};
    for (const auto& c : cases) {
        World w;
        w.clock().setTimeScale(0.2f);
        auto& waiter = w.createObject("o").addComponent<Waiter>();
        waiter.realtime = c.realtime;
        waiter.startRoutine(waiter.Wait());
        double took = runUntil(w, 30.0, [&] { return waiter.done; });
        EXPECT_NEAR(took, c.expectReal, 0.03) << (c.realtime ? "real time" : "game time");
    }
}

TEST(Routines, StopWithTheirComponentAndOnDeactivation) {
    World w;
    auto& o = w.createObject("o");
    auto& a = o.addComponent<Waiter>();
    a.startRoutine(a.Wait());
    EXPECT_EQ(a.runningRoutines(), 1);
    o.setActive(false);
    EXPECT_EQ(a.runningRoutines(), 0);
    o.setActive(true);
    // Longer than the 4 s wait, so a routine that had survived or resumed on reactivation would
    // have set done.
    runUntil(w, 5.0, [] { return false; });
    EXPECT_FALSE(a.done);

    a.startRoutine(a.Wait());
    a.stopAllRoutines();
    runUntil(w, 5.0, [] { return false; });
    EXPECT_FALSE(a.done);
}

namespace {
// A routine that awaits a child routine, then a value resolved from outside, and logs each stage
// in steps.
struct Chain : Component {
    std::vector<std::string> steps;
    Async<int> answer;
    Routine Inner() {
        steps.push_back("inner-start");
        co_await nextFrame();
        steps.push_back("inner-end");
    }
    Routine Outer() {
        steps.push_back("outer-start");
        co_await Inner();
        int v = co_await answer;
        steps.push_back("answer " + std::to_string(v));
        // The test logs only four steps, so this keeps the routine suspended after the answer.
        co_await until([this] { return steps.size() > 100; });
    }
};
}  // namespace

TEST(Routines, AwaitChildRoutinesAndAsynchronousValues) {
    World w;
    auto& c = w.createObject("o").addComponent<Chain>();
    c.startRoutine(c.Outer());
    // A routine runs to its first wait at once.
    EXPECT_EQ(c.steps, (std::vector<std::string>{"outer-start", "inner-start"}));
    // Carries Inner past its one-frame wait; Outer then goes on to wait for the answer.
    w.tick(0.02);
    w.tick(0.02);
    EXPECT_EQ(c.steps.back(), "inner-end");
    w.tick(0.02);
    EXPECT_EQ(c.steps.size(), 3u);  // still waiting on the answer
    c.answer.resolve(7);
    w.tick(0.02);
    EXPECT_EQ(c.steps.back(), "answer 7");
}

namespace {
// Waits on a predicate that owns shared memory: the text is never empty, so the wait lasts until
// the routine is destroyed, and the captured pointer must then be released exactly once.
struct Owning : Component {
    Routine Wait() {
        auto text = std::make_shared<std::string>(40, 'x');
        auto done = [text] { return text->empty(); };
        co_await until(done);
    }
};
}  // namespace

TEST(Routines, DestroyingARoutineThatWaitsOnAPredicateFreesItOnce) {
    World w;
    auto& o = w.createObject("o");
    auto& c = o.addComponent<Owning>();
    c.startRoutine(c.Wait());
    w.tick(0.02);
    w.destroy(o);  // under the sanitizer build a double destruction would abort here
    w.tick(0.02);
    EXPECT_EQ(w.find("o"), nullptr);
}
