#pragma once
// Errands: what an autopilot run does in the menu before it presses play, named on the command
// line (--errand NAME[:ARG], repeatable) and done in that order through the real input paths
// only, as a player would. Each area lists its kinds in its own file (store_errands.cpp,
// daily_errands.cpp, social_errands.cpp); errand_kinds.cpp joins them.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dv::engine {
class World;
}

namespace dv::game {

enum class ErrandStep { Working, Done, Failed };

// One errand's driver: called each menu frame until it answers Done or Failed (and then says why
// in `failure`).
using Errand = std::function<ErrandStep(engine::World& world, std::string& failure)>;

struct ErrandKind {
    std::string_view name;
    std::string_view help;  // one line for the usage text: "buy:KEY  buys ..."
    // Makes the errand for its argument (the text after ':', empty when none); on a bad argument
    // returns nullopt and sets `error`.
    std::function<std::optional<Errand>(const std::string& arg, std::string& error)> make;
};

// Every kind, in usage order: the general ones, then each area's.
const std::vector<ErrandKind>& errandKinds();
std::vector<ErrandKind> storeErrandKinds();
std::vector<ErrandKind> dailyErrandKinds();
std::vector<ErrandKind> socialErrandKinds();
// "NAME" or "NAME:ARG" -> its errand, or nullopt with `error` set.
std::optional<Errand> makeErrand(const std::string& spec, std::string& error);

}  // namespace dv::game
