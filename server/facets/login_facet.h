#pragma once
// Registration and login in one call, and the nickname check the login flow runs.
#include <optional>
#include <string>

#include "server/facets/backend_platform.h"

namespace dv::server::facets {

class LoginFacet {
public:
    explicit LoginFacet(BackendPlatform& platform) : platform_(platform) {}

    // Logs an existing player in (EmailTaken, brought into the current season) or creates one
    // (Ok); WrongVersion for another client version. Refused unless the caller proved `id`.
    contract::BackendResult<contract::GameInfo> Register(const std::string& id, const std::string& nickname,
                                                         const std::string& gameVer);
    contract::BackendResult<contract::LoginResponse> Login(const std::string& id);
    // The nickname itself when a profile already has it (exact comparison), else no text.
    contract::BackendResult<std::optional<std::string>> isUsernameGotTaken(const std::string& username);

    // Internal steps.
    contract::BackendResult<contract::PlayerProfile> CreateNewPlayer(const std::string& id,
                                                                     const std::string& nickname);
    contract::BackendResult<Done> PlayerHasLoggedIn(contract::PlayerProfile& profile);

private:
    BackendPlatform& platform_;
};

}  // namespace dv::server::facets
