#pragma once
// The autopilot's part in the opening scene. A new player confirms the suggested name (the
// game-services name, which the new profile already holds, so it is refused as taken), then
// types a free nickname of its own (deterministic from the seed, 6 to 25 characters, clean) and
// confirms it. A known player needs nothing: the scene goes to the menu by itself.
#include <cstdint>
#include <string>

namespace dv::engine {
class World;
}

namespace dv::game {

class Autopilot;

void addOpeningScenePilot(Autopilot& autopilot, std::uint64_t seed);

// The attempt-th nickname the pilot offers for a seed: letters and two digits, 8 to 18 characters.
std::string pilotNickname(std::uint64_t seed, int attempt);

}  // namespace dv::game
