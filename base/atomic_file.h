#pragma once
// Replacing a file as one step: the bytes go to FILE.tmp (created afresh), are synced to disk,
// and the temporary file is renamed over FILE, then the folder is synced. A reader, or a
// restart after a crash, finds the old whole file or the new whole file, never a part.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "base/expected.h"

namespace dv {

struct AtomicWriteOptions {
    // The permission bits the new file is created with, e.g. owner read and write for a secret
    // (the process's umask can only take bits away). Unset: read and write for everyone, less
    // the umask, as any new file.
    std::optional<std::filesystem::perms> permissions;
    // Test hook: write and sync the temporary file, then stop and fail where a crash would,
    // leaving the temporary file behind.
    bool stopBeforeRename = false;
};

// On failure the old file is untouched and no temporary file is left; the error names the
// file and the fault.
Expected<Done, std::string> writeFileAtomically(const std::filesystem::path& file, std::string_view bytes,
                                                const AtomicWriteOptions& options = {});

}  // namespace dv
