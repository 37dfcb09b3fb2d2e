/*
 * Takes an exclusive flock on server.lock in the data dir and keeps it for as long as the
 * DataDirLock lives. The lock counts, not the file, so a file left by an earlier run does not
 * block a start.
 */
#include "server/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dv::server {

dv::Expected<std::unique_ptr<DataDirLock>, std::string> DataDirLock::acquire(const std::filesystem::path& dataDir) {
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec) return dv::unexpected("cannot create the data dir " + dataDir.string() + ": " + ec.message());
    std::filesystem::path file = dataDir / "server.lock";
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return dv::unexpected("cannot open " + file.string() + ": " + std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Kept first, since close may change errno.
        int err = errno;
        ::close(fd);
        if (err == EWOULDBLOCK) return dv::unexpected("another dashvale-server is using the data dir " + dataDir.string());
        return dv::unexpected("cannot lock " + file.string() + ": " + std::strerror(err));
    }
    std::string pid = std::to_string(::getpid()) + "\n";
    // Done only under the lock, so a refused process leaves the holder's pid in place. The pid is
    // just a note: failing to write it does not fail the lock.
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] auto n = ::pwrite(fd, pid.data(), pid.size(), 0);
    }
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() { ::close(fd_); }

}  // namespace dv::server
