#pragma once
// Registration and login in one call, and the nickname check the login flow runs.
#include <optional>
#include <string>

#include "server/facets/backend_platform.h"

namespace dv::game {

class LoginFacet {
public:
    explicit LoginFacet(BackendPlatform& platform) : platform_(platform) {}

    // Logs an existing player in (EmailTaken, brought into the current season) or creates one
    // (Ok); WrongVersion for another client version. Refused unless the caller proved `id`.
    BackendResult<GameInfo> Register(const std::string& id, const std::string& nickname, const std::string& gameVer);
    BackendResult<LoginResponse> Login(const std::string& id);
    // The nickname itself when a profile already has it (exact comparison), else no text.
    BackendResult<std::optional<std::string>> isUsernameGotTaken(const std::string& username);

    // Internal steps.
    BackendResult<PlayerProfile> CreateNewPlayer(const std::string& id, const std::string& nickname);
    BackendResult<Done> PlayerHasLoggedIn(PlayerProfile& profile);

private:
    BackendPlatform& platform_;
};

}  // namespace dv::game
