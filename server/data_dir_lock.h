#pragma once
// Keeps one server per data dir: an exclusive lock (flock) on DATA_DIR/server.lock, held for the
// life of the process and released by the system if it dies.
#include <filesystem>
#include <memory>
#include <string>

#include "base/expected.h"

namespace dv::server {

class DataDirLock {
public:
    // Creates the directory if needed; fails when another process holds the lock.
    static dv::Expected<std::unique_ptr<DataDirLock>, std::string> acquire(const std::filesystem::path& dataDir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace dv::server
