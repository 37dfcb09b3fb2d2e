#pragma once
// Named moments of a client's run ("Menu" active, "race-start", "results"), announced by the
// game and heard by the program: the headless client's --until stops on one of them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/system.h"

namespace dv::engine {

class Milestones : public WorldSystem {
public:
    using WorldSystem::WorldSystem;
    void announce(std::string_view name) {
        reached_.emplace_back(name);
        for (auto& fn : listeners_) fn(reached_.back());
    }
    void listen(std::function<void(const std::string&)> fn) { listeners_.push_back(std::move(fn)); }
    // `name`, or "A>B": B announced after A (the first combat message once the boss is on).
    bool reached(std::string_view name) const {
        auto after = name.find('>');
        std::string_view first = after == std::string_view::npos ? std::string_view{} : name.substr(0, after);
        std::string_view then = after == std::string_view::npos ? name : name.substr(after + 1);
        bool firstSeen = first.empty();
        for (auto& r : reached_) {
            if (firstSeen && r == then) return true;
            if (r == first) firstSeen = true;
        }
        return false;
    }
    const std::vector<std::string>& all() const { return reached_; }

private:
    std::vector<std::string> reached_;
    std::vector<std::function<void(const std::string&)>> listeners_;
};

}  // namespace dv::engine
