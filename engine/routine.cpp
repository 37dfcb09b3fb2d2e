/*
 * Suspends routines by recording in the promise what each one waits for; a child that finishes at
 * once leaves its parent running.
 */
#include "engine/routine.h"

#include "engine/world.h"

namespace dv::engine {

bool Routine::ChildAwaiter::await_suspend(Handle parent) {
    // The child needs the world before its first resume, because its own waits reach the clock
    // through it.
    child.promise().world = parent.promise().world;
    child.resume();
    if (child.done()) {
        child.destroy();
        return false;  // finished without waiting: carry on at once
    }
    // From here the parent's promise owns the child and destroys it along with itself.
    parent.promise().kind = WaitKind::Child;
    parent.promise().child = child;
    return true;
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    Clock& c = p.world->clock();
    p.kind = realtime ? Routine::WaitKind::RealTime : Routine::WaitKind::GameTime;
    p.until = (realtime ? c.realTime() : c.gameTime()) + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const {
    auto& p = h.promise();
    p.kind = Routine::WaitKind::Frame;
    p.frame = p.world->clock().frameCount();
}

}  // namespace dv::engine
