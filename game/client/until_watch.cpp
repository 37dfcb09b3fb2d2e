/*
 * Parses the stops once, then fixes each one's due time when polling first sees its event.
 */
#include "game/client/until_watch.h"

#include "engine/milestones.h"
#include "game/client/client_options.h"

namespace dv::game {

UntilWatch::UntilWatch(const std::string& until) {
    for (const auto& text : untilEvents(until)) {
        Stop stop;
        if (readTimedEvent(text, stop.event, stop.delay)) stops_.push_back(stop);
    }
}

bool UntilWatch::reached(const engine::Milestones& milestones, double gameTime) {
    bool any = false;
    // No early exit: a later stop must still record its due time on the frame its event appears.
    for (auto& stop : stops_) {
        if (stop.due < 0 && milestones.reached(stop.event)) stop.due = gameTime + stop.delay;
        any = any || (stop.due >= 0 && gameTime + 1e-9 >= stop.due);
    }
    return any;
}

}  // namespace dv::game
