#pragma once
// A real headless dashvale client for a test: started with the source tree's data folder and
// DV_LOG_LEVEL=info, its stderr (one line per event) in a file of the test's, stopped by its pid
// if it still runs when the test lets go of it.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "integration/backend/server_process.h"

namespace dv::testing {

inline std::filesystem::path clientBinary() {
    return std::filesystem::path(DV_BINARY_DIR) / "apps" / "dashvale" / "dashvale";
}

class ClientProcess {
  public:
    // Starts `dashvale --data DATA args...`, its stderr into `logFile`.
    ClientProcess(const std::vector<std::string>& args, std::filesystem::path logFile) : log_(std::move(logFile)) {
        std::vector<std::string> full = {clientBinary().string(), "--data", DV_DATA_DIR};
        full.insert(full.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : full) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> envText;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("DV_LOG_LEVEL=", 0) != 0) envText.emplace_back(*e);
        envText.emplace_back("DV_LOG_LEVEL=info");
        std::vector<char*> envp;
        for (auto& e : envText) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, log_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) pid_ = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ClientProcess(const ClientProcess&) = delete;
    ClientProcess& operator=(const ClientProcess&) = delete;
    ~ClientProcess() { kill(); }

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    std::string log() const { return detail::readAll(log_); }
    bool logged(const std::string& text) const { return log().find(text) != std::string::npos; }
    // The exit code, waiting up to `timeout`; nullopt while it still runs.
    std::optional<int> wait(std::chrono::milliseconds timeout) {
        if (!exit_ && pid_ > 0) exit_ = detail::waitFor(pid_, timeout);
        return exit_;
    }
    // SIGKILL if it still runs (a crash as the others see it); its exit code.
    std::optional<int> kill() {
        if (pid_ > 0 && !exit_) {
            ::kill(pid_, SIGKILL);
            exit_ = detail::waitFor(pid_, std::chrono::seconds(5));
        }
        return exit_;
    }
    // Every capture of `pattern`'s first group, in log order.
    std::vector<std::string> captures(const std::string& pattern) const {
        std::vector<std::string> out;
        std::regex re(pattern);
        std::string text = log();
        for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.push_back((*it)[1]);
        return out;
    }

  private:
    pid_t pid_ = -1;
    std::optional<int> exit_;
    std::filesystem::path log_;
};

struct ClientRun {
    int exitCode = -1;  // -1 when it had to be killed
    std::string log;    // stderr: one line per event
};

// Runs the client to its end; killed by its pid after `timeout` of real time. Each run's log is a
// new file in `scratch`.
inline ClientRun runClient(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                           std::chrono::seconds timeout) {
    static int n = 0;
    ClientProcess client(args, scratch / ("client-" + std::to_string(n++) + ".err"));
    ClientRun r;
    if (!client.started()) return r;
    r.exitCode = client.wait(timeout).value_or(-1);
    client.kill();
    r.log = client.log();
    return r;
}

}  // namespace dv::testing
