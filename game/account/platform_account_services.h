#pragma once
// The real platform of the account scenes: the device account and sign-in of services/signin,
// and the backend client of services/backend, both talking to dashvale-server.
#include <filesystem>
#include <memory>
#include <string>

#include "game/account/account_services.h"

namespace dv::game {

// Puts the real sign-in and backend into the world's AccountServices. `newAccountName` names a
// device account created on first start.
void useServerAccountServices(engine::World& world, const std::string& backendUrl,
                              const std::filesystem::path& profileDir, const std::string& newAccountName);

}  // namespace dv::game
