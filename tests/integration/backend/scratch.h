#pragma once
// What the integration tests share around their processes: a scratch folder of the test's own,
// removed with everything in it when the test lets go of it, and a bounded wait for a condition.
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

namespace dv::testing {

struct ScratchDir {
    std::filesystem::path path;
    // A new folder /tmp/<prefix>-XXXXXX.
    explicit ScratchDir(const std::string& prefix) {
        std::string tmpl = "/tmp/" + prefix + "-XXXXXX";
        path = ::mkdtemp(tmpl.data());
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

// Polls `done` every 20 ms until it holds or `timeout` of real time passed; its last answer.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

}  // namespace dv::testing
