/*
 * Turns a command-line spec such as "wait:2" into a callable errand. The text before the first
 * colon picks a kind from one table, joined on first use from the local wait kind and the three
 * area lists, and that kind's maker parses the rest. A bad argument and an unknown name both give
 * nullopt with the error set.
 */
#include "game/client/errands.h"

#include <charconv>
#include <memory>

#include "engine/world.h"

namespace dv::game {

namespace {
// "wait:S": stays in the menu S game seconds (a moment for another player's errand to land).
std::optional<Errand> makeWait(const std::string& arg, std::string& error) {
    double seconds = 0;
    auto [ptr, ec] = std::from_chars(arg.data(), arg.data() + arg.size(), seconds);
    if (arg.empty() || ec != std::errc{} || ptr != arg.data() + arg.size() || seconds < 0) {
        error = "wait needs a number of seconds";
        return std::nullopt;
    }
    // The deadline is set on the first call, not at parsing: "wait:2" first called at 10.0 ends at
    // 12.0. -1 marks it unset.
    auto until = std::make_shared<double>(-1);
    return Errand([seconds, until](engine::World& w, std::string&) {
        double now = w.clock().gameTime();
        if (*until < 0) *until = now + seconds;
        return now + 1e-9 >= *until ? ErrandStep::Done : ErrandStep::Working;
    });
}
}  // namespace

const std::vector<ErrandKind>& errandKinds() {
    static const std::vector<ErrandKind> kinds = [] {
        std::vector<ErrandKind> all = {
            {"wait", "wait:S        stays in the menu S game seconds", makeWait},
        };
        for (auto area : {storeErrandKinds, dailyErrandKinds, socialErrandKinds})
            for (auto& kind : area()) all.push_back(std::move(kind));
        return all;
    }();
    return kinds;
}

std::optional<Errand> makeErrand(const std::string& spec, std::string& error) {
    auto colon = spec.find(':');
    std::string name = spec.substr(0, colon);
    std::string arg = colon == std::string::npos ? "" : spec.substr(colon + 1);
    for (const auto& kind : errandKinds())
        if (kind.name == name) return kind.make(arg, error);
    error = "no errand named " + name;
    return std::nullopt;
}

}  // namespace dv::game
