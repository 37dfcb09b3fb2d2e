#pragma once
// A list of callbacks that can be added and removed by id. A run works on a snapshot: handlers
// removed while it runs are skipped, handlers added while it runs wait for the next run, and the
// run stops as soon as the owner is destroyed (a handler may destroy the object it sits on).
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace dv::engine {

using HandlerId = int;

template <typename... Args>
class HandlerList {
  public:
    using Fn = std::function<void(Args...)>;

    HandlerId add(Fn fn) {
        HandlerId id = nextId_++;
        entries_.push_back({id, std::move(fn)});
        return id;
    }
    bool remove(HandlerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void clear() { entries_.clear(); }
    size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }

    // `alive` is the owner's lifetime token; an expired token ends the run.
    void invoke(const std::weak_ptr<char>& alive, Args... args) {
        auto snapshot = entries_;
        for (auto& e : snapshot) {
            if (alive.expired()) return;
            if (!contains(e.id)) continue;
            e.fn(args...);
        }
    }

  private:
    struct Entry {
        HandlerId id;
        Fn fn;
    };
    bool contains(HandlerId id) const {
        for (auto& e : entries_)
            if (e.id == id) return true;
        return false;
    }
    std::vector<Entry> entries_;
    HandlerId nextId_ = 1;
};

}  // namespace dv::engine
