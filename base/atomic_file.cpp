/*
 * Carries the bytes through create, write, sync, close and rename, keeping the first fault as text
 * and skipping the later steps once there is one. The rename comes only after the data is synced
 * and closed, so the target's name never points at bytes that have not reached the disk.
 */
#include "base/atomic_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dv {

namespace {
// Reads errno, so call it right after the failing call, before a close or unlink can overwrite it.
std::string fault(const char* what, const std::filesystem::path& file) {
    return std::string(what) + " " + file.string() + ": " + std::strerror(errno);
}

// write may take fewer bytes than offered or be interrupted by a signal, so the loop continues
// with what is left.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

void syncFolder(const std::filesystem::path& folder) {
    // A bare file name has an empty parent path, which means the current folder.
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);  // the rename has happened; a folder that cannot sync changes nothing for readers
    ::close(fd);
}
}  // namespace

Expected<Done, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                const AtomicWriteOptions& options) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    ::unlink(tmp.c_str());  // one left by a crash
    auto mode =
        static_cast<mode_t>(options.permissions ? options.permissions.value() : std::filesystem::perms(0666));
    // O_EXCL makes the open fail if the name exists again, so the mode applies to a file created
    // here.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return unexpected(fault("cannot create", tmp));
    std::string error;
    if (!writeAll(fd, bytes))
        error = fault("cannot write", tmp);
    else if (::fsync(fd) != 0)
        error = fault("cannot sync", tmp);
    // The descriptor is closed even after a failed write, but an earlier error is the one
    // reported.
    if (::close(fd) != 0 && error.empty()) error = fault("cannot write", tmp);
    if (error.empty() && options.stopBeforeRename)
        return unexpected(std::string("stopped before the rename, as asked"));
    if (error.empty() && ::rename(tmp.c_str(), file.c_str()) != 0) error = fault("cannot replace", file);
    if (!error.empty()) {
        ::unlink(tmp.c_str());
        return unexpected(std::move(error));
    }
    syncFolder(file.parent_path());
    return Done{};
}

}  // namespace dv
