/*
 * Signs the device in on a worker thread and hands out proofs afterwards. startSignIn() queues
 * signInNow(), which loads the stored account or has the backend create one, then asks for a first
 * proof and reports through finish(). The account and the three flags are shared between the
 * worker and the callers' threads under mutex_. freshProof() needs a completed sign-in and uses
 * the same worker, so its requests wait behind jobs queued earlier.
 */
#include "services/signin/game_services_signin.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/address.h"
#include "base/atomic_file.h"
#include "engine/log.h"

namespace dv::services {

namespace {
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
// A larger file counts as unreadable, so signInNow() sets it aside like a damaged one.
constexpr size_t kMaxAccountFile = 4096;

// The JSON object answered with `expected` status, else why there is none.
dv::Expected<Json, std::string> postJson(HttpWorker::Exchange& http, const HttpTarget& target,
                                         const std::string& path, const Json& body, int expected) {
    HttpAnswer res = http.send(target, HttpRequest{"POST", path, body.dump(), "application/json", {}});
    if (res.status == 0) return dv::unexpected(res.error);
    if (res.status != expected) return dv::unexpected("status " + std::to_string(res.status));
    // With exceptions turned off, malformed text parses to a discarded value, which fails the
    // object test below along with arrays and plain values.
    Json j = Json::parse(res.body, nullptr, false);
    if (!j.is_object()) return dv::unexpected(std::string("unreadable answer"));
    return j;
}

ProofResult requestProof(HttpWorker::Exchange& http, const HttpTarget& target, const DeviceAccount& account) {
    auto answer =
        postJson(http, target, "/signin/v1/proofs", Json{{"id", account.id}, {"credential", account.credential}}, 200);
    if (!answer) return {false, "", answer.error()};
    // On a mutable object, operator[] adds a null for a missing key, so an absent proof fails this
    // test instead of throwing.
    if (!(*answer)["proof"].is_string()) return {false, "", "no proof in the answer"};
    return {true, (*answer)["proof"].get<std::string>(), ""};
}
}  // namespace

GameServicesSignIn::GameServicesSignIn(std::string backendUrl, fs::path profileDir, std::string newAccountName,
                                       double timeoutSeconds)
    : profileDir_(std::move(profileDir)), newAccountName_(std::move(newAccountName)) {
    // Only the host and port are kept, as each request brings its own path. If the address does
    // not parse, target_ stays empty and startSignIn() returns false.
    if (auto parts = parseHttpUrl(backendUrl + "/")) target_ = HttpTarget{parts->host, parts->port, timeoutSeconds, false};
}

// Gives nullopt alike for a file that is missing, too large, malformed or lacking one of the three
// strings; signInNow() tells a missing file from the rest.
std::optional<DeviceAccount> GameServicesSignIn::loadAccount(const fs::path& profileDir) {
    std::error_code ec;
    fs::path file = profileDir / kAccountFile;
    auto size = fs::file_size(file, ec);
    if (ec || size > kMaxAccountFile) return std::nullopt;
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    Json j = Json::parse(ss.str(), nullptr, false);
    if (!j.is_object() || !j["id"].is_string() || !j["name"].is_string() || !j["credential"].is_string()) return std::nullopt;
    return DeviceAccount{j["id"], j["name"], j["credential"]};
}

dv::Expected<dv::Done, std::string> GameServicesSignIn::saveAccount(const fs::path& profileDir,
                                                                    const DeviceAccount& a) {
    std::error_code ec;
    fs::create_directories(profileDir, ec);
    std::string text = Json{{"id", a.id}, {"name", a.name}, {"credential", a.credential}}.dump() + "\n";
    // The file holds the credential that obtains proofs, hence read and write for the owner alone.
    return dv::writeFileAtomically(profileDir / kAccountFile, text,
                                   {.permissions = fs::perms::owner_read | fs::perms::owner_write});
}

bool GameServicesSignIn::startSignIn() {
    if (!target_ || profileDir_.empty()) return false;
    {
        std::lock_guard lock(mutex_);
        // A repeated call succeeds without queueing a second job. Setting running_ under this same
        // lock keeps two callers from both getting past the test.
        if (signedIn_ || running_) return true;
        running_ = true;
        failed_ = false;
    }
    // The lock must be released by now: enqueue() may refuse at once on this thread, and finish()
    // then takes mutex_, which is not recursive.
    worker_.enqueue([this](HttpWorker::Exchange& http) { signInNow(http); }, [this](HttpRefusal) { finish(false); });
    return true;
}

void GameServicesSignIn::finish(bool ok) {
    std::lock_guard lock(mutex_);
    signedIn_ = ok;
    failed_ = !ok;
    running_ = false;
}

// Runs on the worker thread. Each return goes through finish(); otherwise running_ would stay set
// and later startSignIn() calls would do nothing. target_ is dereferenced unchecked because
// startSignIn() queues this job only when it is set.
void GameServicesSignIn::signInNow(HttpWorker::Exchange& http) {
    const fs::path& dir = profileDir_;
    std::optional<DeviceAccount> account = loadAccount(dir);
    if (!account && std::filesystem::exists(dir / kAccountFile)) {
        // Unreadable: keep it aside (the identity may be recovered from it) and start anew.
        fs::path aside = dir / (std::string(kAccountFile) + ".unreadable");
        std::error_code ec;
        fs::rename(dir / kAccountFile, aside, ec);
        dv::log::warning("signin", "the device account file was unreadable; kept as {}", aside.string());
    }
    if (!account) {
        auto created = postJson(http, *target_, "/signin/v1/accounts", Json{{"name", newAccountName_}}, 201);
        if (!created) {
            dv::log::error("signin", "could not create the device account: {}", created.error());
            return finish(false);
        }
        if (!(*created)["id"].is_string() || !(*created)["name"].is_string() || !(*created)["credential"].is_string()) {
            dv::log::error("signin", "could not create the device account: the answer has no account");
            return finish(false);
        }
        account = DeviceAccount{(*created)["id"], (*created)["name"], (*created)["credential"]};
        // The account is stored before it is used, since signing in with one that was not kept
        // would give an identity that is gone at the next start.
        if (auto saved = saveAccount(dir, *account); !saved) {
            dv::log::error("signin", "could not keep the device account: {}", saved.error());
            return finish(false);
        }
        dv::log::info("signin", "created the device account {}", account->id);
    }
    {
        std::lock_guard lock(mutex_);
        // Not yet visible to the id and name getters, which also require signedIn_; that is set
        // only once the proof has succeeded.
        account_ = account;
    }
    ProofResult proof = requestProof(http, *target_, *account);
    if (!proof.ok) dv::log::error("signin", "sign-in failed: {}", proof.error);
    // Only the success of this first proof counts; its text is dropped, and callers get their own
    // from freshProof().
    finish(proof.ok);
}

bool GameServicesSignIn::isInitialised() const {
    std::lock_guard lock(mutex_);
    return signedIn_;
}

bool GameServicesSignIn::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

std::string GameServicesSignIn::localUserId() const {
    std::lock_guard lock(mutex_);
    // Empty until sign-in has succeeded, even if the account is already loaded.
    return signedIn_ && account_ ? account_->id : std::string();
}

std::string GameServicesSignIn::localUserName() const {
    std::lock_guard lock(mutex_);
    return signedIn_ && account_ ? account_->name : std::string();
}

engine::Async<ProofResult> GameServicesSignIn::freshProof() {
    std::optional<DeviceAccount> account;
    {
        std::lock_guard lock(mutex_);
        if (signedIn_) account = account_;
    }
    if (!account) return engine::Async<ProofResult>::resolved({false, "", "not signed in"});
    // The job carries its own copy of the account, so it reads no guarded member and needs no lock
    // during the request.
    return worker_.submit([this, a = *account](HttpWorker::Exchange& http) { return requestProof(http, *target_, a); },
                          [](HttpRefusal why) {
                              return ProofResult{false, "", describe(why)};
                          });
}

}  // namespace dv::services
