#pragma once
// RaceSearchHook: the match room's one question before its random join - does something else
// bring this client to its race room? A party does (game/social's PartyRace: its members meet in
// the room their leader names). The match room owns the slot and stays free of party logic; the
// party connects its function when its leader starts a search and clears it once the room is
// joined.
#include <functional>

#include "engine/system.h"

namespace dv::game {

class RaceSearchHook : public engine::WorldSystem {
  public:
    using WorldSystem::WorldSystem;

    // Answers true when it takes the search over: the match room then waits for its joined-room
    // callback as after any join. Unset, or false: the random join as usual.
    std::function<bool()> searchRaceRoom;

    bool takesOverSearch() const { return searchRaceRoom && searchRaceRoom(); }
};

}  // namespace dv::game
