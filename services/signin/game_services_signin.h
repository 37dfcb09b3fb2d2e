#pragma once
// The device side of the game services' sign-in: the device's account (id, name, credential),
// created once through the sign-in provider of dashvale-server and kept in the profile
// directory (owner-only file), the sign-in itself, the local user's id and name, and fresh
// proofs of sign-in for the backend's Register and Login.
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "base/expected.h"
#include "engine/async.h"
#include "services/web/http_worker.h"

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

    // Starts signing in on this object's HttpWorker: loads the device account (creating it when
    // the device has none) and checks it by getting a first proof. False when it cannot start.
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
    void signInNow(HttpWorker::Exchange& http);
    void finish(bool ok);

    std::optional<HttpTarget> target_;  // none when the backend address is not http
    std::filesystem::path profileDir_;
    std::string newAccountName_;
    mutable std::mutex mutex_;
    std::optional<DeviceAccount> account_;  // guarded by mutex_, as are the three flags
    bool signedIn_ = false;
    bool running_ = false;
    bool failed_ = false;
    HttpWorker worker_;  // last: its jobs use the members above, so it stops first
};

}  // namespace dv::services
