/*
 * Ticks the world in fixed-length frames, running the between-frames work after each tick; the
 * steady clock only times the sleeps.
 */
#include "engine/main_loop.h"

#include <chrono>
#include <thread>

#include "engine/world.h"

namespace dv::engine {

void MainLoop::step() {
    world_.tick(settings_.frameSeconds);
    ++frames_;
    if (between_) between_();
}

bool MainLoop::runUntil(const std::function<bool()>& stop, double maxSeconds) {
    using clock = std::chrono::steady_clock;
    auto next = clock::now();
    const auto frame = std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(settings_.frameSeconds));
    double elapsed = 0;
    while (elapsed < maxSeconds) {
        if (stop && stop()) return true;
        if (world_.app().quitRequested()) return false;
        step();
        elapsed += settings_.frameSeconds;
        if (settings_.pace) {
            // Counts from the previous deadline, not from now, so a late frame shortens the
            // following sleeps instead of shifting the schedule.
            next += frame;
            std::this_thread::sleep_until(next);
        } else {
            next = clock::now();  // pacing that starts later counts from then
        }
    }
    // The last frame may have met the condition just as time ran out.
    return stop && stop();
}

}  // namespace dv::engine
