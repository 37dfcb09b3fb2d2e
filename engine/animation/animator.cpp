/*
 * Runs a layered state machine over shared animation data. Each layer has a current state and,
 * during a fade, a next one, both pointing into that data. Scripts change states directly with
 * play or crossFade, or set triggers and bools that transitions test during update. Both routes
 * end in enter, which starts the state or the fade and records it in the history. While enabled,
 * the animator is registered with the AnimationSystem, which calls update.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "engine/world.h"

namespace dv::engine {

namespace {
const std::string kNone;
constexpr int kMaxStepsPerUpdate = 64;  // a graph that loops without time passing stops here
}  // namespace

void Animator::setData(std::shared_ptr<const AnimatorData> data) {
    data_ = std::move(data);
    // The layers point at states owned by the previous data, so they are dropped before anything
    // can follow those pointers. Bools and triggers start afresh too.
    layers_.clear();
    bools_.clear();
    triggers_.clear();
    if (!data_) return;
    layers_.resize(data_->layers.size());
    for (int i = 0; i < layerCount(); ++i) {
        layers_[i].current = data_->defaultState(i);
        if (!layers_[i].current && !data_->layers[i].states.empty())
            log::warning("animator", "layer {} has no default state '{}'", i, data_->layers[i].defaultState);
    }
    // These are warnings only; a transition to an unknown state is skipped again each time
    // transitions are tested.
    for (const auto& t : data_->transitions)
        if ((!t.from.empty() && !data_->find(t.layer, t.from)) || !data_->find(t.layer, t.to))
            log::warning("animator", "transition '{}' -> '{}' names a state layer {} does not have", t.from,
                         t.to, t.layer);
}

bool Animator::validLayer(int layer, std::string_view action) const {
    if (layer >= 0 && layer < layerCount() && layers_[layer].current) return true;
    log().warning("animator", "{}: {} on layer {}, which this animator does not have", gameObject().name(),
                  action, layer);
    return false;
}

const AnimState* Animator::resolve(std::string_view state, int layer, std::string_view action) const {
    if (!validLayer(layer, action)) return nullptr;
    const AnimState* s = data_->find(layer, state);
    if (!s) log().warning("animator", "{}: {} of unknown state '{}'", gameObject().name(), action, state);
    return s;
}

// A fade still running is completed at once, so a fade from A to B interrupted by one to C
// continues as B to C. With no fade time the state starts immediately at time 0; otherwise both
// states run until the fade ends.
void Animator::enter(int layer, const AnimState* state, float fade) {
    Layer& l = layers_[layer];
    if (l.next) finishTransition(l);
    if (fade <= 0) {
        l.current = state;
        l.time = 0;
    } else {
        l.next = state;
        l.nextTime = 0;
        l.fade = fade;
        l.fadeElapsed = 0;
    }
    history_.push_back({layer, state->name, std::max(fade, 0.0f), world().clock().gameTime()});
    if (history_.size() > kHistory) history_.pop_front();
}

void Animator::finishTransition(Layer& l) {
    l.current = l.next;
    // The new state keeps the time it gathered while fading in, so its clip does not jump back to
    // the start.
    l.time = l.nextTime;
    l.next = nullptr;
    l.nextTime = l.fade = l.fadeElapsed = 0;
}

bool Animator::play(std::string_view state, int layer) {
    const AnimState* s = resolve(state, layer, "play");
    if (!s) return false;
    Layer& l = layers_[layer];
    // The running fade is dropped first; otherwise enter would complete it before switching.
    l.next = nullptr;
    l.nextTime = l.fade = l.fadeElapsed = 0;
    enter(layer, s, 0);
    return true;
}

bool Animator::playDefault(int layer) {
    if (!validLayer(layer, "playDefault")) return false;
    // The default state cannot be null here: a layer gets its first current state from that
    // default, and validLayer has just refused a layer without one.
    return play(data_->defaultState(layer)->name, layer);
}

bool Animator::crossFade(std::string_view state, float seconds, int layer) {
    const AnimState* s = resolve(state, layer, "crossFade");
    if (!s) return false;
    const Layer& l = layers_[layer];
    // A repeated call, for example once per frame, therefore does not restart the fade or the
    // clip.
    if ((l.next ? l.next : l.current) == s) return true;  // already there or on the way
    enter(layer, s, seconds);
    return true;
}

void Animator::setTrigger(std::string_view name) {
    // The trigger stays set until a transition that needs it fires, resetTrigger removes it or new
    // data is set.
    triggers_.emplace(name);
}

void Animator::resetTrigger(std::string_view name) {
    if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

bool Animator::isTriggerSet(std::string_view name) const {
    return triggers_.find(name) != triggers_.end();
}

void Animator::setBool(std::string_view name, bool value) {
    if (auto it = bools_.find(name); it != bools_.end())
        it->second = value;
    else
        bools_.emplace(std::string(name), value);
}

// A bool that was never set reads as false, so a BoolFalse condition holds from the start.
bool Animator::getBool(std::string_view name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[layer].next != nullptr;
}

const std::string& Animator::currentState(int layer) const {
    if (layer < 0 || layer >= layerCount() || !layers_[layer].current) return kNone;
    return layers_[layer].current->name;
}

const std::string& Animator::nextState(int layer) const {
    if (layer < 0 || layer >= layerCount() || !layers_[layer].next) return kNone;
    return layers_[layer].next->name;
}

float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount() || !layers_[layer].current) return 0;
    const Layer& l = layers_[layer];
    // The value is not wrapped: 3 seconds into a 2 second clip gives 1.5. The lower bound avoids
    // dividing by a zero clip length.
    return l.time / std::max(l.current->clipSeconds, 1e-6f);
}

float Animator::transitionProgress(int layer) const {
    if (!isInTransition(layer)) return 0;
    const Layer& l = layers_[layer];
    // The division is sound because enter sets a next state only when the fade is longer than
    // zero.
    return std::clamp(l.fadeElapsed / l.fade, 0.0f, 1.0f);
}

// All conditions must hold, and a transition without conditions always passes.
bool Animator::conditionsHold(const AnimTransition& t) const {
    for (const auto& c : t.conditions) {
        switch (c.kind) {
            case AnimCondition::Kind::Trigger:
                if (!isTriggerSet(c.parameter)) return false;
                break;
            case AnimCondition::Kind::BoolTrue:
                if (!getBool(c.parameter)) return false;
                break;
            case AnimCondition::Kind::BoolFalse:
                if (getBool(c.parameter)) return false;
                break;
        }
    }
    return true;
}

bool Animator::fireTransitions(int layer) {
    const AnimState* current = layers_[layer].current;
    // Any-state transitions are tried before those of the current state, and within each group the
    // first match in list order wins. A transition that names its own state as target does restart
    // it.
    for (bool anyState : {true, false}) {
        for (const auto& t : data_->transitions) {
            if (t.layer != layer || t.from.empty() != anyState) continue;
            if (!anyState && t.from != current->name) continue;
            const AnimState* to = data_->find(layer, t.to);
            if (!to || (anyState && to == current)) continue;  // any-state never re-enters the state it is in
            if (!conditionsHold(t)) continue;
            // Triggers are used up only once the whole transition is certain, so one that fails on
            // another condition leaves them set.
            for (const auto& c : t.conditions)
                if (c.kind == AnimCondition::Kind::Trigger) resetTrigger(c.parameter);
            enter(layer, to, t.fade);
            return true;
        }
    }
    return false;
}

void Animator::updateLayer(int layer, float dt) {
    Layer& l = layers_[layer];
    if (!l.current) return;
    const AnimState* home = data_->defaultState(layer);
    // One frame can cross several states, each taking its share of dt. At 0.9 s of a 1.0 s clip
    // with an exit fade of 0.1 s, a dt of 0.3 spends 0.1 reaching the end and 0.1 on the fade,
    // then adds the last 0.1, leaving the default state at 0.2 s.
    for (int step = 0; step < kMaxStepsPerUpdate; ++step) {
        // Transitions are not tested while a fade runs, so a trigger set meanwhile waits until the
        // fade is over.
        if (!l.next && fireTransitions(layer)) continue;
        if (l.next) {
            float remaining = l.fade - l.fadeElapsed;
            if (dt < remaining) {
                l.time += dt;
                l.nextTime += dt;
                l.fadeElapsed += dt;
                return;
            }
            l.time += remaining;
            l.nextTime += remaining;
            dt -= remaining;
            finishTransition(l);
            continue;
        }
        if (l.current->exitToDefault && home && l.current != home) {
            // A state already past its clip's end gives 0 here and leaves at once.
            float toExit = std::max(l.current->clipSeconds - l.time, 0.0f);
            if (toExit <= dt) {
                l.time += toExit;
                dt -= toExit;
                enter(layer, home, l.current->exitFade);
                continue;
            }
        }
        break;
    }
    l.time += dt;
}

void Animator::update(float seconds) {
    // A step of zero is let through, so transitions can still fire when no time passes.
    if (!data_ || seconds < 0) return;
    for (int i = 0; i < layerCount(); ++i) updateLayer(i, seconds);
}

void Animator::onEnable() {
    world().system<AnimationSystem>().add(*this);
}
void Animator::onDisable() {
    world().system<AnimationSystem>().remove(*this);
}

}  // namespace dv::engine
