/*
 * Passes a component's requests on to its world, which holds the clock, scheduled calls and
 * routines, and turns changes of the enabled flag into onEnable and onDisable calls.
 */
#include "engine/component.h"

#include "engine/world.h"

namespace dv::engine {

Clock& Component::clock() const { return world_->clock(); }
Random& Component::random() const { return world_->random(); }
log::Log& Component::log() const { return world_->log(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // On an inactive or missing object only the flag changes, and no callback runs here.
    if (!object_ || !object_->activeInHierarchy()) return;
    if (enabled && !wasActive_) {
        // Set before the callback, so an onEnable that disables the component again still gets its
        // matching onDisable.
        wasActive_ = true;
        onEnable();
        if (!started_) world_->queueStart(*this);
    } else if (!enabled && wasActive_) {
        wasActive_ = false;
        onDisable();
    }
}

void Component::scheduleNamed(std::string_view name, float seconds, std::function<void()> fn) {
    // Due in game time, so at time scale 0.5 a 1 second delay takes 2 real seconds; a negative
    // delay counts as 0.
    world_->addScheduled({world_->clock().gameTime() + (seconds < 0 ? 0 : seconds), 0, token(), this,
                          std::string(name), std::move(fn)});
}

int Component::pendingScheduled(std::string_view name) const { return world_->pendingScheduled(this, name); }

RoutineId Component::startRoutine(Routine routine) { return world_->startRoutine(*this, std::move(routine)); }
void Component::stopRoutine(RoutineId id) { world_->stopRoutines(this, id); }
void Component::stopAllRoutines() { world_->stopRoutines(this); }
int Component::runningRoutines() const { return world_->runningRoutines(this); }

}  // namespace dv::engine
