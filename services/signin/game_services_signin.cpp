#include "services/signin/game_services_signin.h"

#include <fstream>
#include <sstream>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "base/address.h"
#include "base/atomic_file.h"
#include "engine/log.h"

namespace dv::services {

namespace {
using Json = nlohmann::ordered_json;
namespace fs = std::filesystem;
constexpr size_t kMaxAccountFile = 4096;

struct Http {
    httplib::Client client;
    Http(const HttpUrl& url, double timeout) : client(url.host, url.port) {
        auto seconds = static_cast<time_t>(timeout);
        client.set_connection_timeout(seconds, 0);
        client.set_read_timeout(seconds, 0);
    }
    // The JSON object answered with `expected` status, else why there is none.
    dv::Expected<Json, std::string> post(const std::string& path, const Json& body, int expected) {
        auto res = client.Post(path.c_str(), body.dump(), "application/json");
        if (!res) return dv::unexpected(httplib::to_string(res.error()));
        if (res->status != expected) return dv::unexpected("status " + std::to_string(res->status));
        Json j = Json::parse(res->body, nullptr, false);
        if (!j.is_object()) return dv::unexpected(std::string("unreadable answer"));
        return j;
    }
};

ProofResult requestProof(const std::string& backendUrl, double timeout, const DeviceAccount& account) {
    auto url = parseHttpUrl(backendUrl + "/");
    if (!url) return {false, "", "not an http address"};
    Http http(*url, timeout);
    auto answer =
        http.post("/signin/v1/proofs", Json{{"id", account.id}, {"credential", account.credential}}, 200);
    if (!answer) return {false, "", answer.error()};
    if (!(*answer)["proof"].is_string()) return {false, "", "no proof in the answer"};
    return {true, (*answer)["proof"].get<std::string>(), ""};
}
}  // namespace

GameServicesSignIn::GameServicesSignIn(std::string backendUrl, fs::path profileDir, std::string newAccountName,
                                       double timeoutSeconds)
    : state_(std::make_shared<State>()) {
    state_->backendUrl = std::move(backendUrl);
    state_->profileDir = std::move(profileDir);
    state_->newAccountName = std::move(newAccountName);
    state_->timeout = timeoutSeconds;
}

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
    return dv::writeFileAtomically(profileDir / kAccountFile, text,
                                   {.permissions = fs::perms::owner_read | fs::perms::owner_write});
}

bool GameServicesSignIn::startSignIn() {
    if (!parseHttpUrl(state_->backendUrl + "/") || state_->profileDir.empty()) return false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->signedIn || state_->running) return true;
        state_->running = true;
        state_->failed = false;
    }
    std::thread([state = state_] { signInNow(state); }).detach();
    return true;
}

void GameServicesSignIn::signInNow(const std::shared_ptr<State>& st) {
    auto finish = [&st](bool ok) {
        std::lock_guard lock(st->mutex);
        st->signedIn = ok;
        st->failed = !ok;
        st->running = false;
    };
    const fs::path& dir = st->profileDir;
    std::optional<DeviceAccount> account = loadAccount(dir);
    if (!account && std::filesystem::exists(dir / kAccountFile)) {
        // Unreadable: keep it aside (the identity may be recovered from it) and start anew.
        fs::path aside = dir / (std::string(kAccountFile) + ".unreadable");
        std::error_code ec;
        fs::rename(dir / kAccountFile, aside, ec);
        dv::log::warning("signin", "the device account file was unreadable; kept as {}", aside.string());
    }
    if (!account) {
        auto url = parseHttpUrl(st->backendUrl + "/");
        if (!url) return finish(false);  // startSignIn checked it already
        Http http(*url, st->timeout);
        auto created = http.post("/signin/v1/accounts", Json{{"name", st->newAccountName}}, 201);
        if (!created) {
            dv::log::error("signin", "could not create the device account: {}", created.error());
            return finish(false);
        }
        if (!(*created)["id"].is_string() || !(*created)["name"].is_string() ||
            !(*created)["credential"].is_string()) {
            dv::log::error("signin", "could not create the device account: the answer has no account");
            return finish(false);
        }
        account = DeviceAccount{(*created)["id"], (*created)["name"], (*created)["credential"]};
        if (auto saved = saveAccount(dir, *account); !saved) {
            dv::log::error("signin", "could not keep the device account: {}", saved.error());
            return finish(false);
        }
        dv::log::info("signin", "created the device account {}", account->id);
    }
    {
        std::lock_guard lock(st->mutex);
        st->account = account;
    }
    ProofResult proof = requestProof(st->backendUrl, st->timeout, *account);
    if (!proof.ok) dv::log::error("signin", "sign-in failed: {}", proof.error);
    finish(proof.ok);
}

bool GameServicesSignIn::isInitialised() const {
    std::lock_guard lock(state_->mutex);
    return state_->signedIn;
}

bool GameServicesSignIn::failed() const {
    std::lock_guard lock(state_->mutex);
    return state_->failed;
}

std::string GameServicesSignIn::localUserId() const {
    std::lock_guard lock(state_->mutex);
    return state_->signedIn && state_->account ? state_->account->id : std::string();
}

std::string GameServicesSignIn::localUserName() const {
    std::lock_guard lock(state_->mutex);
    return state_->signedIn && state_->account ? state_->account->name : std::string();
}

engine::Async<ProofResult> GameServicesSignIn::freshProof() {
    engine::Async<ProofResult> answer;
    std::optional<DeviceAccount> account;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->signedIn) account = state_->account;
    }
    if (!account) {
        answer.resolve({false, "", "not signed in"});
        return answer;
    }
    std::thread([answer, url = state_->backendUrl, timeout = state_->timeout, a = *account] {
        answer.resolve(requestProof(url, timeout, a));
    }).detach();
    return answer;
}

}  // namespace dv::services
