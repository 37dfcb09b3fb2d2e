/*
 * Passes each pointer event to the registered recognisers. Every dispatch starts from live(),
 * which drops expired entries, applies the current dpi and returns owning pointers. Callbacks may
 * therefore add or remove recognisers while the loop runs on its own copy; one removed midway
 * still gets the current event.
 */
#include "engine/input/gestures.h"

#include <algorithm>

namespace dv::engine {

void Gestures::add(const std::shared_ptr<GestureRecognizer>& recognizer) {
    if (!recognizer) return;
    // A second registration would deliver every event twice.
    for (auto& w : recognizers_)
        if (w.lock() == recognizer) return;
    recognizers_.push_back(recognizer);
}

void Gestures::remove(const GestureRecognizer& recognizer) {
    std::erase_if(recognizers_, [&](const std::weak_ptr<GestureRecognizer>& w) {
        auto r = w.lock();
        return !r || r.get() == &recognizer;
    });
}

size_t Gestures::count() const {
    size_t n = 0;
    for (auto& w : recognizers_)
        if (!w.expired()) ++n;
    return n;
}

std::vector<std::shared_ptr<GestureRecognizer>> Gestures::live() {
    std::erase_if(recognizers_, [](const std::weak_ptr<GestureRecognizer>& w) { return w.expired(); });
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    for (auto& w : recognizers_)
        if (auto r = w.lock()) {
            // Set at each dispatch, so a changed dpi takes effect with the next event.
            r->setDpi(dpi);
            out.push_back(std::move(r));
        }
    return out;
}

void Gestures::pointerDown(int id, Vec2 position, double time) {
    // The view is tested only here: a touch that started inside keeps its recogniser after sliding
    // out.
    for (auto& r : live())
        if (r->accepts(position, screenSize)) r->touchDown(id, position, time);
}

void Gestures::pointerMove(int id, Vec2 position, double time) {
    // No filter is needed, since a recogniser ignores ids it did not accept.
    for (auto& r : live()) r->touchMove(id, position, time);
}

void Gestures::pointerUp(int id, Vec2 position, double time) {
    for (auto& r : live()) r->touchUp(id, position, time);
}

void Gestures::pointerCancel(int id, double time) {
    for (auto& r : live()) r->touchCancel(id, time);
}

void Gestures::update(double time) {
    for (auto& r : live())
        if (r->enabled) r->update(time);
}

int Gestures::syntheticSwipe(SwipeDirection dir) {
    int n = 0;
    for (auto& r : live())
        if (auto* swipe = dynamic_cast<SwipeRecognizer*>(r.get()); swipe && swipe->synthesize(dir)) ++n;
    return n;
}

}  // namespace dv::engine
