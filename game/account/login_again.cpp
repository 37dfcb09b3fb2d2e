/*
 * Turns a backend answer with a lost-session error into a reload of the opening scene, unless a
 * login or loading scene is already active.
 */
#include "game/account/login_again.h"

#include "game/account/player_save.h"

namespace dv::game {

bool forgotThePlayer(const CallResult& answer) {
    return !answer.ok && (answer.errorCode == "no-session" || answer.errorCode == "not-logged-in");
}

bool LoginAgainIfForgotten(engine::World& world, const CallResult& answer) {
    if (!forgotThePlayer(answer)) return false;
    const std::string& scene = world.scenes().activeScene();
    if (scene == "OpeningScene" || scene == "LoadingScene") return false;
    world.log().info("login", "The backend no longer knows the player: logging in again");
    // Does nothing unless isPlayerChanged is set; a repeated call just writes the record again.
    if (auto* save = PlayerSave::Shared(world)) save->KeepUnsent();
    world.scenes().load("OpeningScene");
    return true;
}

}  // namespace dv::game
