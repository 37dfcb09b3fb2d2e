#pragma once
// The relay's (and the chat service's) admission for the current player: the user id and
// nickname the services know the player by (the profile's nickname, unique on the server) and a
// fresh ticket from the backend when the client runs against one (tickets are short-lived), with
// the relay worker it names, which the connection then goes to. Used
// by the race scene's connection and the menu's.
#include <string>

#include "engine/routine.h"
#include "engine/world.h"

namespace dv::game {

// A failed ticket call is tried again, kTicketAttempts calls in all, kTicketRetrySeconds of the
// machine's clock apart (a busy or restarting backend gets real time, whatever the game's speed).
inline constexpr int kTicketAttempts = 3;
inline constexpr double kTicketRetrySeconds = 1.0;

// Fills world.system<Network>().settings(); afterwards its ticket is empty when none came (each
// failed call logs a line under `tag`). Without a backend client the stored settings stay.
engine::Routine FetchRelayTicket(engine::World& world, std::string tag);

}  // namespace dv::game
