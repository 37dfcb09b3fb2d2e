#pragma once
// A test's own dashvale-server on loopback (backend, relay and chat on free ports) with its data
// and logs in a scratch folder of the test, removed with it.
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "integration/backend/server_process.h"

namespace dv::testing {

struct LocalServer {
    std::filesystem::path scratch;
    std::unique_ptr<ServerProcess> server;

    // The folder is the system's temp folder / "dv-NAME-PID"; null `server` when it did not start.
    explicit LocalServer(const std::string& name)
        : scratch(std::filesystem::temp_directory_path() / ("dv-" + name + "-" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(scratch);
        std::filesystem::create_directories(scratch);
        start();
    }
    // Stops the server and starts it again on the same data (new ports); false when it did not
    // stop cleanly or start again.
    bool restart() {
        if (!server || server->stop() != 0) return false;
        start();
        return server != nullptr;
    }
    // dashvale-server admin ARGS... on the server's data, while it runs.
    ProgramResult admin(const std::vector<std::string>& args) const {
        std::vector<std::string> full = {"--data-dir", (scratch / "data").string(), "admin"};
        full.insert(full.end(), args.begin(), args.end());
        return runProgram(full, scratch);
    }
    ~LocalServer() {
        if (server) server->stop();
        std::error_code ec;
        std::filesystem::remove_all(scratch, ec);
    }
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

  private:
    void start() { server = ServerProcess::startSuite(scratch); }
};

}  // namespace dv::testing
