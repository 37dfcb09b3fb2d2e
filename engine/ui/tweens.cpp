/*
 * Moves component floats towards target values once per tick. value() stores a waiting tween, and
 * fade and fill wrap it; afterRoutines begins the tweens that are due, writes the eased value of
 * the running ones, erases the dead and then runs completion callbacks. Ending a tween only marks
 * it dead, so indexes into tweens_ stay valid until that erase. Handles find their tween by id and
 * hold a raw pointer to the system, which must outlive them.
 */
#include "engine/ui/tweens.h"

#include <algorithm>

#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/world.h"

namespace dv::engine {

namespace {
// Same tolerance idea as the world's waits: a tween due "at 1.5 s" is due after ticks that sum to
// 1.4999999 s.
constexpr double kTimeEpsilon = 1e-6;

// Maps progress 0..1 to eased progress, with each curve fixed at 0 and 1. At t = 0.25, InQuad
// gives 0.0625, OutQuad 0.4375 and InOutQuad 0.125.
float applyEase(Ease e, float t) {
    switch (e) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return t * (2 - t);
        case Ease::InOutQuad:
            return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    }
    return t;
}
}  // namespace

// Appends, so several callbacks can be attached; if the tween has already ended, fn is dropped
// without being called.
TweenHandle& TweenHandle::onComplete(std::function<void()> fn) {
    if (tweens_)
        if (auto* t = tweens_->find(id_)) t->onComplete.push_back(std::move(fn));
    return *this;
}

// Has no effect once the tween has begun, because its elapsed time would jump from one clock to
// the other.
TweenHandle& TweenHandle::realTime(bool on) {
    if (tweens_)
        if (auto* t = tweens_->find(id_); t && !t->begun) t->base = on ? TimeBase::Real : TimeBase::Game;
    return *this;
}

TweenHandle& TweenHandle::ease(Ease e) {
    if (tweens_)
        if (auto* t = tweens_->find(id_)) t->ease = e;
    return *this;
}

void TweenHandle::kill(bool complete) {
    if (tweens_) tweens_->kill(id_, complete);
}

bool TweenHandle::active() const {
    return tweens_ && tweens_->isActive(id_);
}

TweenHandle Tweens::fade(FadeGroup& group, float to, float duration, float delay) {
    // The lambdas hold a raw pointer; get and set are called only after the tween's target has
    // been checked.
    FadeGroup* g = &group;
    return value(
        group, "alpha", [g] { return g->alpha(); }, [g](float v) { g->setAlpha(v); }, to, duration, delay);
}

TweenHandle Tweens::fill(Image& image, float to, float duration, float delay) {
    Image* img = &image;
    return value(
        image, "fillAmount", [img] { return img->fillAmount(); }, [img](float v) { img->setFillAmount(v); },
        to, duration, delay);
}

TweenHandle Tweens::value(Component& owner, std::string property, std::function<float()> get,
                          std::function<void(float)> set, float to, float duration, float delay) {
    Tween t;
    t.id = nextId_++;
    t.target = &owner;
    // Used only for comparing addresses, never dereferenced. kill and isTweening also check
    // target, so a new component at a reused address does not match an old tween.
    t.targetPtr = &owner;
    t.property = std::move(property);
    t.get = std::move(get);
    t.set = std::move(set);
    t.to = to;
    t.duration = duration > 0 ? duration : 0;
    t.delay = delay > 0 ? delay : 0;
    // Both clocks are recorded because realTime() may change the time base after the tween is
    // made.
    t.madeGame = world().clock().gameTime();
    t.madeReal = world().clock().realTime();
    tweens_.push_back(std::move(t));
    return {this, tweens_.back().id};
}

Tweens::Tween* Tweens::find(TweenId id) {
    for (auto& t : tweens_)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

const Tweens::Tween* Tweens::find(TweenId id) const {
    for (auto& t : tweens_)
        if (t.id == id && !t.dead) return &t;
    return nullptr;
}

double Tweens::now(const Tween& t) const {
    return t.base == TimeBase::Game ? world().clock().gameTime() : world().clock().realTime();
}

double Tweens::beginAt(const Tween& t) const {
    return (t.base == TimeBase::Game ? t.madeGame : t.madeReal) + t.delay;
}

// If two tweens of one property become due in the same tick, the later one in the list wins, since
// the earlier has begun set by then. prop refers into tweens_ and must not be used after get(),
// which may grow the vector.
void Tweens::begin(size_t index) {
    const Component* target = tweens_[index].targetPtr;
    const std::string& prop = tweens_[index].property;
    if (!prop.empty())
        for (size_t j = 0; j < tweens_.size(); ++j) {
            Tween& other = tweens_[j];
            if (j != index && !other.dead && other.begun && other.targetPtr == target &&
                other.property == prop)
                other.dead = true;  // replaced: no completion callbacks
        }
    auto get = tweens_[index].get;  // user code may add tweens: no references across the call
    float from = get();
    tweens_[index].from = from;
    tweens_[index].begun = true;
}

// Marks the tween dead before calling set, so a kill from inside set does not find it again.
// Callbacks are returned, not run, which lets callers finish their loops first. If the target is
// gone, nothing is written and no callbacks are returned.
std::vector<std::function<void()>> Tweens::finish(size_t index) {
    Tween& t = tweens_[index];
    t.dead = true;
    auto callbacks = std::move(t.onComplete);
    t.onComplete.clear();
    if (!t.target) return {};
    auto set = t.set;  // user code may add tweens: no references across the call
    set(t.to);
    return callbacks;
}

void Tweens::afterRoutines() {
    // Tweens added by get or set during this pass lie beyond n and wait for the next tick.
    size_t n = tweens_.size();
    // Begin every tween that is due first, so replacement does not depend on the order of the list.
    for (size_t i = 0; i < n; ++i) {
        Tween& t = tweens_[i];
        if (t.dead || t.begun) continue;
        if (!t.target) {
            t.dead = true;
            continue;
        }
        if (now(t) + kTimeEpsilon >= beginAt(t)) begin(i);
    }
    std::vector<std::function<void()>> callbacks;
    for (size_t i = 0; i < n; ++i) {
        if (tweens_[i].dead || !tweens_[i].begun) continue;
        if (!tweens_[i].target) {
            tweens_[i].dead = true;
            continue;
        }
        Tween& t = tweens_[i];
        // Counted from the planned begin time, not from the tick that noticed it: with a delay of
        // 0.7 s and ticks of 0.5 s, the first step already has 0.3 s elapsed.
        double elapsed = now(t) - beginAt(t);
        // A zero duration ends here in the tick the tween begins, which also keeps the division
        // below away from zero.
        if (t.duration <= 0 || elapsed + kTimeEpsilon >= t.duration) {
            for (auto& cb : finish(i)) callbacks.push_back(std::move(cb));
            continue;
        }
        float p = applyEase(t.ease, static_cast<float>(std::max(0.0, elapsed) / t.duration));
        auto set = t.set;
        set(t.from + (t.to - t.from) * p);
    }
    std::erase_if(tweens_, [](const Tween& t) { return t.dead; });
    // Run from a local list after the erase, so callbacks may add or kill tweens.
    for (auto& cb : callbacks) cb();
}

void Tweens::onObjectDestroyed(SceneObject& object) {
    for (auto& t : tweens_)
        if (!t.dead && t.target && &t.target->gameObject() == &object) t.dead = true;
}

int Tweens::kill(const Component& target, bool complete) {
    int count = 0;
    std::vector<std::function<void()>> callbacks;
    // The size is read again each round, so a tween of this target added by a set inside finish is
    // ended too.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        Tween& t = tweens_[i];
        if (t.dead || t.targetPtr != &target || !t.target) continue;
        ++count;
        if (complete) {
            for (auto& cb : finish(i)) callbacks.push_back(std::move(cb));
        } else {
            t.dead = true;
        }
    }
    for (auto& cb : callbacks) cb();
    return count;
}

bool Tweens::kill(TweenId id, bool complete) {
    for (size_t i = 0; i < tweens_.size(); ++i) {
        if (tweens_[i].id != id || tweens_[i].dead) continue;
        if (!complete) {
            tweens_[i].dead = true;
            return true;
        }
        for (auto& cb : finish(i)) cb();
        return true;
    }
    return false;
}

bool Tweens::isTweening(const Component& target) const {
    for (auto& t : tweens_)
        if (!t.dead && t.targetPtr == &target && t.target) return true;
    return false;
}

bool Tweens::isActive(TweenId id) const {
    auto* t = find(id);
    return t && t->target;
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    for (auto& t : tweens_)
        if (!t.dead && t.target) ++n;
    return n;
}

}  // namespace dv::engine
