#pragma once
// The profile the server keeps for a client's device account, read as that device would: a proof
// of sign-in, a session, and Register answering the known player.
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "contract/records.h"
#include "dv/version.h"
#include "services/backend/backend_client.h"
#include "services/signin/game_services_signin.h"

namespace dv::testing {

// `address` is the server's "127.0.0.1:PORT"; `response`, when given, gets Register's login
// response (3, EmailTaken, for a known player).
inline std::optional<contract::PlayerProfile> storedProfile(const std::string& address,
                                                            const std::filesystem::path& profileDir,
                                                            int* response = nullptr) {
    using Json = nlohmann::ordered_json;
    auto account = services::GameServicesSignIn::loadAccount(profileDir);
    if (!account) return std::nullopt;
    httplib::Client http(address);
    auto proof = http.Post("/signin/v1/proofs", Json{{"id", account->id}, {"credential", account->credential}}.dump(),
                           "application/json");
    if (!proof || proof->status != 200) return std::nullopt;
    services::BackendClient backend("http://" + address);
    auto answer = backend.callWithProof(
        "LoginFacet", "Register", Json{{"id", account->id}, {"nickname", account->name}, {"gameVer", dv::kVersion}},
        Json::parse(proof->body)["proof"].get<std::string>());
    while (!answer.ready()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!answer.value().ok) return std::nullopt;
    auto info = contract::gameInfoFromJson(answer.value().result);
    if (!info) return std::nullopt;
    if (response) *response = static_cast<int>(info->loginResponse);
    return info->playerInfo;
}

}  // namespace dv::testing
