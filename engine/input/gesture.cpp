/*
 * Keeps the touches one recogniser follows and passes each event on to the derived class's hooks,
 * once the list and the last focus are up to date. A touch joins through touchDown and leaves
 * through touchUp or touchCancel; events for ids not in the list are ignored. State changes go
 * through setState, which tells the listener.
 */
#include "engine/input/gesture.h"

#include <algorithm>

#include "engine/object.h"
#include "engine/ui/ui_rect.h"

namespace dv::engine {

Vec2 GestureRecognizer::focus() const {
    if (touches_.empty()) return lastFocus_;
    Vec2 sum{};
    for (auto& t : touches_) sum = sum + t.position;
    return sum * (1.0f / static_cast<float>(touches_.size()));
}

GestureTouch* GestureRecognizer::findTouch(int id) {
    for (auto& t : touches_)
        if (t.id == id) return &t;
    return nullptr;
}

void GestureRecognizer::setView(const UiRect* view) {
    view_ = view;
    // Remembered apart from the reference, so a destroyed view refuses touches instead of counting
    // as "whole screen".
    hasView_ = view != nullptr;
}

bool GestureRecognizer::accepts(Vec2 position, Vec2 screenSize) const {
    if (!enabled) return false;
    if (!hasView_) return true;
    const UiRect* v = view_.get();
    if (!v || !v->isActiveAndEnabled()) return false;
    return v->screenRect(screenSize).contains(position);
}

void GestureRecognizer::touchDown(int id, Vec2 position, double time) {
    if (findTouch(id)) return;
    touches_.push_back({id, position, position, time});
    lastFocus_ = focus();
    onDown(touches_.back(), time);
}

void GestureRecognizer::touchMove(int id, Vec2 position, double time) {
    GestureTouch* t = findTouch(id);
    if (!t) return;
    t->position = position;
    lastFocus_ = focus();
    // The hook can run a listener that changes the touch list, so it gets a copy rather than a
    // pointer into the vector.
    GestureTouch copy = *t;
    onMove(copy, time);
}

void GestureRecognizer::touchUp(int id, Vec2 position, double time) {
    GestureTouch* t = findTouch(id);
    if (!t) return;
    // The lift position counts as a last move: a quick flick may bring no move event at all.
    if (t->position != position) touchMove(id, position, time);
    // Looked up again because the move's callbacks may have removed the touch.
    t = findTouch(id);
    if (!t) return;
    GestureTouch lifted = *t;
    // Taken before the erase, so focus() still gives the lift position once the list is empty.
    lastFocus_ = focus();
    std::erase_if(touches_, [id](const GestureTouch& x) { return x.id == id; });
    onUp(lifted, time);
}

void GestureRecognizer::touchCancel(int id, double time) {
    GestureTouch* t = findTouch(id);
    if (!t) return;
    GestureTouch gone = *t;
    std::erase_if(touches_, [id](const GestureTouch& x) { return x.id == id; });
    onCancel(gone, time);
}

void GestureRecognizer::onCancel(const GestureTouch&, double) {
    if (!finished()) setState(GestureState::Failed);
    resetWhenLifted();
}

void GestureRecognizer::setState(GestureState s, bool force) {
    if (s == state_ && !force) return;
    // Stored before the call, so the listener reads the new state.
    state_ = s;
    if (stateUpdated) {
        auto fn = stateUpdated;  // the handler may replace itself
        fn(*this);
    }
}

void GestureRecognizer::resetWhenLifted() {
    if (touches_.empty() && state_ != GestureState::Possible) setState(GestureState::Possible);
}

}  // namespace dv::engine
