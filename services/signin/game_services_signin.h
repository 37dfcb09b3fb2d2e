#pragma once
// The device side of the game services' sign-in: the device's account (id, name, credential),
// created once through the sign-in provider of dashvale-server and kept in the profile
// directory (owner-only file), the sign-in itself, the local user's id and name, and fresh
// proofs of sign-in for the backend's Register and Login.
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "base/expected.h"
#include "engine/async.h"

namespace dv::services {

struct DeviceAccount {
    std::string id;
    std::string name;
    std::string credential;
};

struct ProofResult {
    bool ok = false;
    std::string proof;    // never logged
    std::string error;
};

class GameServicesSignIn {
public:
    inline static const char* kAccountFile = "signin-account.json";

    // backendUrl "http://HOST:PORT"; newAccountName names an account created on this device.
    GameServicesSignIn(std::string backendUrl, std::filesystem::path profileDir, std::string newAccountName,
                       double timeoutSeconds = 10.0);

    // Starts signing in on a thread of its own: loads the device account (creating it when the
    // device has none) and checks it by getting a first proof. False when it cannot start.
    bool startSignIn();
    bool isInitialised() const;  // true once signed in
    bool failed() const;         // the last sign-in ended without success
    std::string localUserId() const;
    std::string localUserName() const;
    // A new proof for the signed-in account (proofs last a few minutes).
    engine::Async<ProofResult> freshProof();

    // The device account kept in a profile directory, if one is there and readable.
    static std::optional<DeviceAccount> loadAccount(const std::filesystem::path& profileDir);
    static dv::Expected<dv::Done, std::string> saveAccount(const std::filesystem::path& profileDir,
                                                           const DeviceAccount& account);

private:
    // Shared with the sign-in thread, which may outlive this object.
    struct State {
        std::string backendUrl;
        std::filesystem::path profileDir;
        std::string newAccountName;
        double timeout = 10.0;
        std::mutex mutex;
        std::optional<DeviceAccount> account;
        bool signedIn = false;
        bool running = false;
        bool failed = false;
    };
    static void signInNow(const std::shared_ptr<State>& state);

    std::shared_ptr<State> state_;
};

}  // namespace dv::services
