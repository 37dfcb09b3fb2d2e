/*
 * Steps one client's world and decides when its objects may die. tick() is the main path: clock,
 * posted tasks, starts, physics steps, frames, scheduled calls, routines, systems, then
 * destruction. destroy() only queues; reap() runs the callbacks, expires the lifetime tokens and
 * then frees memory, held back while callbacks are in progress. Scheduled calls and routines carry
 * their owner's token and lapse when it expires. Callbacks may add components, calls and routines
 * mid-pass, so the loops work on fixed counts, copies or batches.
 */
#include "engine/world.h"

#include <algorithm>

namespace dv::engine {

namespace {
// Absorbs rounding in summed times: as doubles, ten additions of 0.1 give 0.9999999999999999, and
// a wait until 1.0 must still end there.
constexpr double kTimeEpsilon = 1e-7;

bool waitOver(const Routine::promise_type& p, const Clock& c) {
    switch (p.kind) {
        case Routine::WaitKind::None: return true;
        case Routine::WaitKind::GameTime: return c.gameTime() + kTimeEpsilon >= p.until;
        case Routine::WaitKind::RealTime: return c.realTime() + kTimeEpsilon >= p.until;
        case Routine::WaitKind::Frame: return c.frameCount() > p.frame;
        case Routine::WaitKind::Predicate: return p.predicate();
        case Routine::WaitKind::AsyncValue: return p.async->ready.load(std::memory_order_acquire);
        // advance() handles a child wait itself before it gets here.
        case Routine::WaitKind::Child: return false;
    }
    return true;
}

// Resumes the routine (or the child it waits on) when its wait is over. Returns true when done.
bool advance(Routine::Handle h, const Clock& c) {
    auto& p = h.promise();
    if (p.kind == Routine::WaitKind::Child) {
        // Recurses to the innermost child. When the child finishes, its frame is freed and the
        // parent resumes in this same call, not a tick later.
        if (!advance(p.child, c)) return false;
        p.child.destroy();
        p.child = {};
    } else if (!waitOver(p, c)) {
        return false;
    }
    // The old wait is cleared before resuming, because the resumed routine records its next wait
    // in this same promise.
    p.kind = Routine::WaitKind::None;
    p.predicate = nullptr;
    p.async.reset();
    h.resume();
    return h.done();
}
}  // namespace

// The members read config_, not the moved-from parameter, which relies on config_ being declared
// first. A world named "world" logs without a prefix; one named "b" logs under "b/".
World::World(WorldConfig config)
    : config_(std::move(config)),
      random_(config_.seed),
      log_(&log::global(), config_.name == "world" ? std::string{} : config_.name + "/"),
      prefs_(std::make_unique<Preferences>(config_.profileDir)),
      scenes_(std::make_unique<SceneManager>(*this)) {
    app_.deviceLanguage = config_.deviceLanguage;
}

// Coroutine frames go first, while the objects and systems their locals may refer to still exist.
World::~World() {
    for (auto& r : routines_)
        if (r.handle) r.handle.destroy();
    routines_.clear();
    scheduled_.clear();
    prefs_->save();
    // Objects go without callbacks: the whole client is ending.
    objects_.clear();
    systems_.clear();
}

SceneObject& World::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name), nextObjectId_++));
    SceneObject& o = *objects_.back();
    if (parent) o.setParent(parent, false);
    return o;
}

// Pairs with beginCallbacks(); the outermost return outside a tick carries out the destruction
// queued meanwhile.
void World::endCallbacks() {
    if (--busy_ == 0 && !inTick_) reap();
}

void World::destroy(SceneObject& object, float delaySeconds) {
    if (object.destroyed_) return;
    if (delaySeconds > 0) {
        SceneObject* target = &object;
        // At game time 10 a delay of 2.5 falls due at 12.5. The object's token is the owner, so
        // the call is dropped if the object dies earlier.
        addScheduled({clock_.gameTime() + delaySeconds, 0, object.token(), nullptr, "Destroy",
                      [this, target] { destroy(*target); }});
        return;
    }
    // Components hear onDisable/onDestroy while the hierarchy is still whole.
    doomed_.push_back(&object);
    if (!inTick_ && busy_ == 0) reap();
}

// Queuing a component twice is harmless: reap() skips entries whose token has expired.
void World::destroy(Component& component) {
    doomedComponents_.push_back(&component);
    if (!inTick_ && busy_ == 0) reap();
}

void World::destroyNow(SceneObject& object) {
    // Children first were marked with the root; callbacks run root to leaves.
    object.destroyed_ = false;  // let callbacks see a live object while they run
    for (auto& c : object.components_) {
        if (c->wasActive_) {
            c->wasActive_ = false;
            c->onDisable();
        }
        if (c->created_) c->onDestroy();
    }
    object.destroyed_ = true;
    for (auto* ch : object.children_) destroyNow(*ch);
    // Iterates a copy because a handler may create a system, which inserts into systemOrder_ and
    // re-sorts it.
    for (auto* sys : std::vector<WorldSystem*>(systemOrder_)) sys->onObjectDestroyed(object);
    // Tokens expire only after the callbacks, the children and the systems are done; reap() later
    // uses them to tell what to free.
    for (auto& c : object.components_) c->endLifetime();
    object.endLifetime();
}

void World::reap() {
    if (busy_ > 0) return;
    // Makes destroy() calls from the callbacks below queue only; the loop repeats until both
    // queues stay empty.
    ++busy_;
    bool any = false;
    while (!doomed_.empty() || !doomedComponents_.empty()) {
        auto comps = std::move(doomedComponents_);
        doomedComponents_.clear();
        for (Component* c : comps) {
            if (c->token().expired()) continue;
            if (c->wasActive_) {
                c->wasActive_ = false;
                c->onDisable();
            }
            if (c->created_) c->onDestroy();
            c->endLifetime();
            any = true;
        }
        auto roots = std::move(doomed_);
        doomed_.clear();
        for (SceneObject* o : roots) {
            if (o->token().expired()) continue;
            destroyNow(*o);
            any = true;
        }
    }
    --busy_;
    if (!any) return;
    // The raw pointer lists are purged before any component is freed, since the test itself reads
    // through the pointer.
    std::erase_if(components_, [](Component* c) { return c->token().expired(); });
    compactStepped();
    for (auto& o : objects_) {
        if (o->token().expired()) continue;
        std::erase_if(o->components_, [](const std::unique_ptr<Component>& c) { return c->token().expired(); });
        std::erase_if(o->children_, [](SceneObject* ch) { return ch->token().expired(); });
    }
    // Detach dead objects from live parents before freeing them.
    std::vector<std::unique_ptr<SceneObject>> dead;
    // Dead objects move to a local list, so they are freed on return, after the routines of
    // expired owners have been destroyed.
    for (auto& o : objects_)
        if (o->token().expired()) dead.push_back(std::move(o));
    std::erase_if(objects_, [](const std::unique_ptr<SceneObject>& o) { return !o; });
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (!r.owner.expired()) return false;
        if (r.handle) r.handle.destroy();
        return true;
    });
}

void World::destroySceneObjects() {
    // Only roots are queued, as destroyNow() takes the children along. A root's keep flag
    // therefore covers its whole subtree.
    for (auto& o : objects_)
        if (!o->parent_ && !o->keepAcrossScenes_ && !o->token().expired()) doomed_.push_back(o.get());
    reap();
}

SceneObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->destroyed_ && o->tag_ == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void World::registerComponent(Component& c) {
    components_.push_back(&c);
    stepped_.push_back(&c);
}

void World::queueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    pendingStart_.push_back(Ref<Component>(&c));
}

void World::runPendingStarts() {
    while (!pendingStart_.empty()) {
        // Taking the batch out lets onStart() queue further components; the outer loop starts
        // those in the same call.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.get();
            if (!c) continue;
            c->startQueued_ = false;
            if (c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again on activation
            c->started_ = true;
            c->onStart();
        }
    }
}

template <typename Fn>
void World::forEachLiveComponent(std::vector<Component*>& list, Fn&& fn) {
    // The count is fixed up front and the list indexed, so components added by a callback neither
    // break the loop nor run in this pass.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c->token().expired() || !c->started_ || !c->isActiveAndEnabled()) continue;
        fn(*c);
    }
}

void World::physicsStep() {
    clock_.inPhysicsStep_ = true;
    forEachLiveComponent(stepped_, [](Component& c) {
        if (!c.noPhysicsStep_) c.onPhysicsStep();
    });
    for (auto* sys : std::vector<WorldSystem*>(systemOrder_)) sys->afterPhysicsStep();
    clock_.inPhysicsStep_ = false;
    ++clock_.physicsSteps_;
}

void World::addScheduled(ScheduledCall call) {
    // Overwrites the caller's seq. Calls due at the same time run in the order they were added.
    call.seq = scheduleSeq_++;
    scheduled_.push_back(std::move(call));
    std::push_heap(scheduled_.begin(), scheduled_.end(), Later{});
}

int World::pendingScheduled(const Component* c, std::string_view name) const {
    int n = 0;
    for (auto& s : scheduled_)
        if (s.component == c && !s.owner.expired() && (name.empty() || s.name == name)) ++n;
    return n;
}

void World::runScheduled() {
    // With passStart at 10, a zero-delay call added by a running call gets seq 10 and is deferred;
    // otherwise a call that reschedules itself could loop forever.
    std::uint64_t passStart = scheduleSeq_;
    std::vector<ScheduledCall> deferred;
    while (!scheduled_.empty() && scheduled_.front().due <= clock_.gameTime() + kTimeEpsilon) {
        std::pop_heap(scheduled_.begin(), scheduled_.end(), Later{});
        ScheduledCall call = std::move(scheduled_.back());
        scheduled_.pop_back();
        if (call.owner.expired()) continue;
        if (call.seq >= passStart) {  // scheduled during this pass: next tick
            deferred.push_back(std::move(call));
            continue;
        }
        call.fn();
    }
    for (auto& d : deferred) {
        // Keeps its seq, which lies below the next pass's passStart, so it can run then.
        scheduled_.push_back(std::move(d));
        std::push_heap(scheduled_.begin(), scheduled_.end(), Later{});
    }
}

RoutineId World::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    // Ids start at 1, leaving 0 for "nothing started" here and "all of the owner's routines" in
    // stopRoutines().
    if (!h) return 0;
    RoutineId id = nextRoutineId_++;
    h.promise().world = this;
    h.resume();  // runs to its first wait, as the engine does
    if (h.done()) {
        h.destroy();
        return id;
    }
    routines_.push_back({id, owner.token(), &owner, h});
    return id;
}

// Only marks the entries; runRoutines() destroys the frames after its loop, so a routine can stop
// itself while it runs.
void World::stopRoutines(const Component* owner, RoutineId id) {
    for (auto& r : routines_)
        if (r.component == owner && (id == 0 || r.id == id)) r.stopped = true;
}

int World::runningRoutines(const Component* owner) const {
    int n = 0;
    for (auto& r : routines_)
        if (r.component == owner && !r.stopped && !r.owner.expired()) ++n;
    return n;
}

void World::runRoutines() {
    // Routines started during this pass are first advanced on the next tick.
    size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        if (routines_[i].stopped || routines_[i].owner.expired()) continue;
        Routine::Handle h = routines_[i].handle;
        if (advance(h, clock_)) routines_[i].stopped = true;  // routines_ may have grown: re-index
    }
    std::erase_if(routines_, [](RoutineEntry& r) {
        if (!r.stopped && !r.owner.expired()) return false;
        r.handle.destroy();
        return true;
    });
}

void World::compactStepped() {
    // A component leaves this list once it needs neither kind of step, but stays in components_
    // for pause, focus and quit.
    std::erase_if(stepped_, [](Component* c) { return c->token().expired() || (c->noFrame_ && c->noPhysicsStep_); });
}

void World::post(std::function<void()> fn) {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(fn));
}

void World::tick(double realSeconds) {
    if (realSeconds < 0) realSeconds = 0;
    inTick_ = true;
    clock_.realDelta_ = static_cast<float>(realSeconds);
    clock_.frameDelta_ = static_cast<float>(realSeconds * clock_.timeScale_);
    clock_.realTime_ += realSeconds;
    clock_.wallTime_ = wallClock_ ? wallClock_() : clock_.wallTime_ + realSeconds;
    ++clock_.frameCount_;
    app_.beginFrame();

    std::vector<std::function<void()>> posted;
    {
        std::lock_guard lock(postMutex_);
        // Swapped out under the lock and run without it, so a task may call post() without
        // deadlock; that new task waits for the next tick.
        posted.swap(posted_);
    }
    for (auto& fn : posted) fn();

    for (auto* sys : std::vector<WorldSystem*>(systemOrder_)) sys->beforeFrame();
    runPendingStarts();

    // Fixed steps of scaled time; game time advances step by step so waits inside steps line up.
    clock_.physicsAccumulator_ += realSeconds * clock_.timeScale_;
    double frameStartGame = clock_.gameTime_;
    double frameEndGame = frameStartGame + realSeconds * clock_.timeScale_;
    // With a step of 0.02, a tick of 0.05 runs two steps and carries 0.01 over. The check for a
    // positive step prevents an endless loop.
    while (clock_.physicsAccumulator_ + kTimeEpsilon >= clock_.physicsStep_ && clock_.physicsStep_ > 0) {
        clock_.physicsAccumulator_ -= clock_.physicsStep_;
        // Carried-over time can allow more steps than this tick covers: from 1.05, another 0.05
        // tick runs three steps, at 1.07, 1.09 and 1.10 rather than 1.11.
        clock_.gameTime_ = std::min(clock_.gameTime_ + clock_.physicsStep_, frameEndGame);
        // Lets components created in the previous step start before this one.
        runPendingStarts();
        physicsStep();
    }
    clock_.gameTime_ = frameEndGame;

    forEachLiveComponent(stepped_, [](Component& c) {
        if (!c.noFrame_) c.onFrame();
    });
    // Waits until the loop over stepped_ is done, as erasing would shift its indices.
    compactStepped();
    runScheduled();
    runRoutines();
    for (auto* sys : std::vector<WorldSystem*>(systemOrder_)) sys->afterRoutines();

    reap();
    inTick_ = false;
    scenes_->endOfTick();
    // Picks up destruction still queued after the scene work.
    reap();
    if (prefs_->dirty()) prefs_->save();
}

void World::pause(bool paused) {
    forEachLiveComponent(components_, [paused](Component& c) { c.onPause(paused); });
}

void World::focus(bool focused) {
    forEachLiveComponent(components_, [focused](Component& c) { c.onFocus(focused); });
}

void World::quit() {
    // Handlers run before the quit request is made.
    forEachLiveComponent(components_, [](Component& c) { c.onQuit(); });
    app_.requestQuit();
}

}  // namespace dv::engine
