#pragma once
// A backend that no longer knows the player (it restarted: sessions live in its memory) answers
// "no-session" or "not-logged-in". The game then goes through the login flow again - the device
// account registers once more and lands in the menu as a known player - after putting progress
// the backend has not stored on file, so the login's copy of the player cannot undo it
// (PlayerSave sends it again once logged in).
#include "engine/world.h"
#include "game/account/account_services.h"

namespace dv::game {

// Whether `answer` says the backend has forgotten this client's player.
bool forgotThePlayer(const CallResult& answer);

// After such an answer: the login scene again, once (nothing while a login is on its way).
// True when it started one.
bool LoginAgainIfForgotten(engine::World& world, const CallResult& answer);

}  // namespace dv::game
