#include "base/data_paths.h"

namespace dv {

std::optional<std::filesystem::path> findAbove(const std::filesystem::path& start,
                                               const std::filesystem::path& relative) {
    std::error_code ec;
    auto dir = std::filesystem::absolute(start, ec);
    if (ec) return std::nullopt;
    while (true) {
        std::error_code missing;
        if (std::filesystem::is_directory(dir / relative, missing)) return dir / relative;
        if (dir == dir.parent_path()) return std::nullopt;
        dir = dir.parent_path();
    }
}

std::filesystem::path programDir() {
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

}  // namespace dv
