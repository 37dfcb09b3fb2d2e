#pragma once
// A real dashvale-server for a test: started with --http 127.0.0.1:0 on a data dir of the
// test's, its port read from the "listening http 127.0.0.1:PORT" line, stopped by its pid.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace dv::testing {

// The one place that knows where the build puts the program.
inline std::filesystem::path serverBinary() {
    return std::filesystem::path(DV_BINARY_DIR) / "apps" / "dashvale-server" / "dashvale-server";
}

struct ProgramResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

namespace detail {
inline pid_t spawn(const std::vector<std::string>& args, int stdoutFd, const std::filesystem::path& stderrFile) {
    std::vector<std::string> full = {serverBinary().string()};
    full.insert(full.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    posix_spawn_file_actions_addopen(&actions, 2, stderrFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

inline std::string readAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Waits up to `timeout` for the child to end; its exit code, or nullopt if it still runs.
inline std::optional<int> waitFor(pid_t pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        int status = 0;
        pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        if (r < 0 || std::chrono::steady_clock::now() > deadline) return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}
}  // namespace detail

// Runs the program to its end (admin subcommands, refusals); killed after `timeout`.
inline ProgramResult runProgram(const std::vector<std::string>& args, const std::filesystem::path& scratchDir,
                                std::chrono::seconds timeout = std::chrono::seconds(20)) {
    ProgramResult r;
    auto outFile = scratchDir / "program.out";
    auto errFile = scratchDir / "program.err";
    int fd = ::open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    pid_t pid = detail::spawn(args, fd, errFile);
    ::close(fd);
    if (pid < 0) return r;
    auto code = detail::waitFor(pid, timeout);
    if (!code) {
        ::kill(pid, SIGKILL);
        detail::waitFor(pid, std::chrono::seconds(5));
    }
    r.exitCode = code.value_or(-1);
    r.out = detail::readAll(outFile);
    r.err = detail::readAll(errFile);
    return r;
}

class ServerProcess {
public:
    // Starts the server with `args` (a --data-dir among them); nullptr if it printed no
    // listening line within the timeout (the test then fails with its stderr).
    static std::unique_ptr<ServerProcess> start(std::vector<std::string> args, const std::filesystem::path& scratchDir,
                                                std::chrono::seconds timeout = std::chrono::seconds(20)) {
        args.insert(args.begin(), {"--http", "127.0.0.1:0"});
        int pipeFds[2];
        if (::pipe2(pipeFds, O_CLOEXEC) != 0) return nullptr;
        auto p = std::unique_ptr<ServerProcess>(new ServerProcess());
        p->stderrFile_ = scratchDir / ("server-" + std::to_string(counter()++) + ".err");
        p->pid_ = detail::spawn(args, pipeFds[1], p->stderrFile_);
        ::close(pipeFds[1]);
        p->stdout_ = pipeFds[0];
        if (p->pid_ < 0) return nullptr;
        std::string line;
        auto deadline = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd pfd{p->stdout_, POLLIN, 0};
            if (::poll(&pfd, 1, 100) <= 0) continue;
            char c;
            if (::read(p->stdout_, &c, 1) != 1) break;  // the program ended
            if (c != '\n') {
                line += c;
                continue;
            }
            const std::string prefix = "listening http 127.0.0.1:";
            if (line.rfind(prefix, 0) == 0) {
                p->port_ = std::stoi(line.substr(prefix.size()));
                return p;
            }
            line.clear();
        }
        ADD_FAILURE() << "dashvale-server printed no listening line; stderr:\n" << p->stderrText();
        return nullptr;
    }

    // The whole suite on loopback (backend, relay and chat on free ports), its data in
    // `scratchDir`/data. Headless races run faster than real time, so a race may end (and be
    // paid) after a second.
    static std::unique_ptr<ServerProcess> startSuite(const std::filesystem::path& scratchDir) {
        return start({"--data-dir", (scratchDir / "data").string(), "--relay", "127.0.0.1:0", "--chat", "127.0.0.1:0",
                      "--shortest-race-seconds", "1"},
                     scratchDir);
    }

    ~ServerProcess() { stop(); }

    // SIGTERM and wait; the exit code (SIGKILL after 10 s).
    int stop() {
        if (pid_ <= 0) return exitCode_;
        ::kill(pid_, SIGTERM);
        auto code = detail::waitFor(pid_, std::chrono::seconds(10));
        if (!code) {
            ::kill(pid_, SIGKILL);
            code = detail::waitFor(pid_, std::chrono::seconds(5));
        }
        pid_ = -1;
        ::close(stdout_);
        exitCode_ = code.value_or(-1);
        return exitCode_;
    }

    // SIGKILL, as a crash or a power cut ends it: no shutdown runs. Reaps it.
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        detail::waitFor(pid_, std::chrono::seconds(5));
        pid_ = -1;
        ::close(stdout_);
        exitCode_ = 128 + SIGKILL;
    }

    int port() const { return port_; }
    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    std::string stderrText() const { return detail::readAll(stderrFile_); }

private:
    ServerProcess() = default;
    static int& counter() {
        static int n = 0;
        return n;
    }
    pid_t pid_ = -1;
    int stdout_ = -1;
    int port_ = 0;
    int exitCode_ = -1;
    std::filesystem::path stderrFile_;
};

}  // namespace dv::testing
